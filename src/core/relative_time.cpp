/*
 * Picks the largest unit that fits at least once and drops the remainder, so 90 minutes reads "1
 * hour ago".
 */
#include "core/relative_time.h"

#include <array>
#include <chrono>

namespace orvane {

std::string relativeTime(WallTime then, WallTime now) {
  using std::chrono::seconds;
  const std::int64_t elapsed = std::chrono::duration_cast<seconds>(now - then).count();
  struct Unit {
    std::int64_t seconds;
    const char* name;
  };
  // Must stay ordered from largest to smallest, since the first fit wins.
  constexpr std::array<Unit, 5> kUnits{{{365 * 86400, "year"}, {30 * 86400, "month"}, {86400, "day"},
                                        {3600, "hour"}, {60, "minute"}}};
  for (const Unit& unit : kUnits) {
    // A future time gives zero or less, which no unit accepts.
    if (elapsed < unit.seconds) continue;
    const std::int64_t count = elapsed / unit.seconds;
    return std::to_string(count) + " " + unit.name + (count == 1 ? "" : "s") + " ago";
  }
  return "just now";
}

}  // namespace orvane
