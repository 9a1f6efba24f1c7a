/*
 * Reduces raw findings to a list worth showing: duplicates are merged, sizes summed by location,
 * small findings dropped and unmeasured ones marked, with the status texts alongside. A negative
 * size means unknown, and both summing and filtering keep it apart from real sizes.
 */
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

std::map<std::string, std::int64_t> locationTotals(const std::vector<Finding>& findings,
                                                   const std::vector<std::string>& locations) {
  std::map<std::string, std::int64_t> totals;
  for (const auto& location : locations) totals[location] = 0;
  for (const auto& finding : findings) {
    auto total = totals.find(finding.location);
    // An unknown total stays unknown: sizes 5, -1, 7 give -1, where adding on would give 6.
    // Findings of a location not asked for are passed over.
    if (total == totals.end() || total->second < 0) continue;
    total->second = finding.size < 0 ? -1 : total->second + finding.size;
  }
  return totals;
}

std::vector<Finding> finishFindings(std::vector<Finding> findings) {
  std::vector<Finding> kept;
  for (auto& finding : findings) {
    // A selectable finding of 999,999 bytes goes, one of 1,000,000 stays. Without the check for
    // negative sizes, unmeasured findings would be dropped here as small.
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
