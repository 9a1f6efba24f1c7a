/*
 * Checks the wording for an elapsed time at the edges of each unit, where counts are cut down, not
 * rounded: 119 seconds is still "1 minute ago".
 */
#include "core/relative_time.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(RelativeTime, CountsWholeUnitsDown) {
  using std::chrono::seconds;
  const WallTime now = std::chrono::system_clock::from_time_t(1'800'000'000);
  // A negative value is a time after now. Months are 30 days and years 365, so 364 days gives 364
  // / 30 = 12 months.
  const struct {
    std::int64_t secondsAgo;
    const char* text;
  } cases[] = {
      {-3600, "just now"},          {0, "just now"},          {59, "just now"},
      {60, "1 minute ago"},         {119, "1 minute ago"},    {120, "2 minutes ago"},
      {3599, "59 minutes ago"},     {3600, "1 hour ago"},     {86399, "23 hours ago"},
      {86400, "1 day ago"},         {29 * 86400, "29 days ago"}, {30 * 86400, "1 month ago"},
      {364 * 86400, "12 months ago"}, {365 * 86400, "1 year ago"}, {3 * 365 * 86400 + 5, "3 years ago"},
  };
  for (const auto& c : cases) EXPECT_EQ(relativeTime(now - seconds(c.secondsAgo), now), c.text) << c.secondsAgo;
}

}  // namespace
}  // namespace orvane
