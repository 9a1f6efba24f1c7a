#pragma once

// How long ago a time was, in the words a person would use: "3 days ago".

#include <string>

#include "core/records.h"

namespace orvane {

// "just now" under a minute (and for a time after `now`), then minutes, hours, days, months
// (30 days) and years (365 days), each counted down to a whole number: "1 hour ago",
// "5 months ago".
std::string relativeTime(WallTime then, WallTime now);

}  // namespace orvane
