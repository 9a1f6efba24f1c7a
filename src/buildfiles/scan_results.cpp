#include "buildfiles/scan_results.h"

#include <set>

#include "core/largest_first.h"
#include "core/paths.h"
#include "safety/build_recognition.h"

namespace orvane {

std::vector<Finding> mergeFindings(std::vector<Finding> findings) {
  std::set<std::string> seen;
  std::vector<Finding> merged;
  for (auto& finding : findings)
    if (seen.insert(resolved(finding.url)).second) merged.push_back(std::move(finding));
  return markReleaseArchives(std::move(merged));
}

std::vector<Finding> finishFindings(std::vector<Finding> findings) {
  std::vector<Finding> kept;
  for (auto& finding : findings) {
    if (finding.selectable && finding.size >= 0 && finding.size < kSmallestBuildFinding) continue;
    if (finding.size < 0) {
      finding.selectable = false;
      finding.verdict = Verdict::unknown;
      finding.what = std::string(sentences::incompleteFindingMeasurement);
    }
    kept.push_back(std::move(finding));
  }
  sortLargestFirst(kept);
  return kept;
}

namespace sentences {

std::string unavailableLocation(const std::string& location) {
  return "Unavailable or missing access: " + pathText(location);
}

std::string lookingIn(std::string_view name) { return "Looking in " + std::string(name) + "\u2026"; }

std::string lookingInWithCount(std::string_view place, std::size_t found) {
  return "Looking in " + std::string(place) + "\u2026  (" + std::to_string(found) + " found so far)";
}

std::string measuringItems(std::size_t count) { return "Measuring " + std::to_string(count) + " items\u2026"; }

std::string measuringItem(std::size_t index, std::size_t count) {
  return "Measuring " + std::to_string(index) + " of " + std::to_string(count) + "\u2026";
}

}  // namespace sentences
}  // namespace orvane
