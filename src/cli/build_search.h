#pragma once

#include <string>
#include <vector>

#include "buildfiles/build_location_scanner.h"
#include "cli/progress_line.h"
#include "core/clock.h"

namespace orvane::cli {

// The desktop program's whole build-file scan, waited for: unavailable locations as issues,
// every location searched, findings merged, measured, filtered and sorted as it keeps them.
ScanResult searchBuildFiles(const std::vector<std::string>& locations, const Clock& clock, ProgressLine& progress);

}  // namespace orvane::cli
