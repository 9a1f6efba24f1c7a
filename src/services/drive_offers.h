#pragma once

// Which attached drives the window offers to grant, and the stored list of drives the user
// said "Not now" to: their paths joined by line feeds.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace orvane {

inline constexpr const char* kDismissedDrivesKey = "dismissedDriveList";

// The stored paths as a set; empty pieces are dropped.
std::set<std::string> dismissedDrives(std::string_view stored);

// Attached drives neither granted nor dismissed, in the drive list's order.
std::vector<Drive> missingDrives(const std::vector<Drive>& drives, const std::set<std::string>& dismissed);

// The stored list followed by the paths of `missing`. A path holding a line feed cannot be
// written in this format, so that drive stays offered.
std::string withDismissed(std::string_view stored, const std::vector<Drive>& missing);

}  // namespace orvane
