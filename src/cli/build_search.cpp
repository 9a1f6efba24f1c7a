#include "cli/build_search.h"

#include "buildfiles/build_locations.h"
#include "buildfiles/scan_results.h"
#include "cli/parallel_map.h"
#include "core/paths.h"
#include "quickclean/size_measurement.h"

namespace orvane::cli {

ScanResult searchBuildFiles(const std::vector<std::string>& locations, const Clock& clock, ProgressLine& progress) {
  AvailableLocations available = availableBuildLocations(locations);
  ScanResult all{{}, std::move(available.issues)};
  progress.show(sentences::lookingForBuildFiles);
  for (const auto& location : available.available) {
    progress.show(sentences::lookingIn(lastComponent(location)));
    const std::size_t earlier = all.findings.size();
    ScanResult found = scanBuildLocation(
        location,
        [&](const std::string& place, std::size_t count) {
          progress.show(sentences::lookingInWithCount(place, earlier + count));
        },
        clock);
    std::move(found.findings.begin(), found.findings.end(), std::back_inserter(all.findings));
    std::move(found.issues.begin(), found.issues.end(), std::back_inserter(all.issues));
  }
  std::vector<Finding> merged = mergeFindings(std::move(all.findings));
  progress.show(sentences::measuringItems(merged.size()));
  auto sizes = parallelMap<std::int64_t>(
      merged, [](const Finding& finding) { return allocatedSize(finding.url); },
      [&progress](std::size_t done, std::size_t total) { progress.show(sentences::measuringItem(done, total)); });
  for (std::size_t i = 0; i < merged.size(); ++i) merged[i].size = sizes[i];
  all.findings = finishFindings(std::move(merged));
  progress.clear();
  return all;
}

}  // namespace orvane::cli
