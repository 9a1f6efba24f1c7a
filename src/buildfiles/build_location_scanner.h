#pragma once

// Searches one build location for recognised build output, dependency folders and Xcode
// archives. Changes nothing on disk; every problem becomes an issue text or a blocked finding.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/records.h"
#include "core/worker_pool.h"
#include "quickclean/size_measurement.h"

namespace orvane {

struct ScanLimits {
  std::size_t entries = 250'000;
  std::chrono::nanoseconds time = std::chrono::seconds(120);
  int level = 11;  // entries at this enumeration level or deeper are not examined
  std::size_t issues = 30;
  std::chrono::nanoseconds progressInterval = std::chrono::seconds(1);
  std::size_t siblingCacheParents = 5'000;
};

struct ScanResult {
  std::vector<Finding> findings;  // in the order the walk met them
  std::vector<std::string> issues;
  // When each finding's project was last worked on (project_ages.h), by the finding's path;
  // a finding whose project's age is unknown has none.
  std::map<std::string, WallTime> projectModified;
};

// `place`: the location's name and the first two folders below it, joined by " › ";
// `found`: findings so far in this location. Called on the scanning thread.
using ScanProgress = std::function<void(const std::string& place, std::size_t found)>;

// Also used to skip the inspection of findings (benchmarks of the walk alone).
struct ScanOptions {
  ScanLimits limits;
  bool inspectFindings = true;
  // Findings are inspected after the walk, this many at once; the results are the same
  // whatever the number.
  std::size_t inspectionThreads = diskBoundThreadCount();
  // The size walk's limit, which a finding that passes its inspection is measured by.
  std::size_t sizeEntryLimit = kSizeWalkEntryLimit;
};

// A finding whose inspection failed is kept, unselectable, with this before the failure's
// sentence. One that passed carries its size (-1 when the size walk would give up on it);
// others (blocked ones, archives) are measured by the size walk.
inline constexpr std::string_view kBlockedFindingPrefix = "Blocked: ";

ScanResult scanBuildLocation(const std::string& location, const ScanProgress& progress, const Clock& clock,
                             std::stop_token stop = {}, const ScanOptions& options = {});

}  // namespace orvane
