/*
 * Searches each available build location in turn and gathers findings and issues into one result.
 * The findings are then merged, the sizes still missing are measured in parallel, and
 * finishFindings gets the list last, when each size has been filled in. A single progress line
 * follows these stages and is cleared before the result is returned.
 */
#include "cli/build_search.h"

#include "buildfiles/build_locations.h"
#include "buildfiles/scan_results.h"
#include "core/parallel_map.h"
#include "core/paths.h"
#include "quickclean/size_measurement.h"

namespace orvane::cli {

ScanResult searchBuildFiles(const std::vector<std::string>& locations, const Clock& clock, ProgressLine& progress) {
  AvailableLocations available = availableBuildLocations(locations);
  ScanResult all{{}, std::move(available.issues), {}};
  progress.show(sentences::lookingForBuildFiles);
  for (const auto& location : available.available) {
    progress.show(sentences::lookingIn(lastComponent(location)));
    // The callback counts within one location, so the earlier total is added to it: with 12
    // findings from earlier locations, a count of 3 here is shown as 15.
    const std::size_t earlier = all.findings.size();
    ScanResult found = scanBuildLocation(
        location,
        [&](const std::string& place, std::size_t count) {
          progress.show(sentences::lookingInWithCount(place, earlier + count));
        },
        clock);
    std::move(found.findings.begin(), found.findings.end(), std::back_inserter(all.findings));
    std::move(found.issues.begin(), found.issues.end(), std::back_inserter(all.issues));
    all.projectModified.merge(found.projectModified);
  }
  std::vector<Finding> merged = mergeFindings(std::move(all.findings));
  progress.show(sentences::measuringItems(merged.size()));
  // Findings that passed their inspection were measured by it; the rest are walked.
  std::vector<std::size_t> unmeasured;
  for (std::size_t i = 0; i < merged.size(); ++i)
    if (merged[i].size < 0) unmeasured.push_back(i);
  // Findings with a size count as done from the start: 10 merged with 4 unmeasured gives known =
  // 6, so the first finished walk shows 7 of 10.
  const std::size_t known = merged.size() - unmeasured.size();
  auto sizes = parallelMap<std::int64_t>(
      unmeasured, [&merged](std::size_t i) { return allocatedSize(merged[i].url); },
      [&progress, known, total = merged.size()](std::size_t done, std::size_t) {
        progress.show(sentences::measuringItem(known + done, total));
      });
  // sizes runs parallel to unmeasured, not to merged, so the position in merged has to be looked
  // up.
  for (std::size_t i = 0; i < unmeasured.size(); ++i) merged[unmeasured[i]].size = sizes[i];
  all.findings = finishFindings(std::move(merged));
  progress.clear();
  return all;
}

}  // namespace orvane::cli
