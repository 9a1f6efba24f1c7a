#pragma once

// How `scan` puts findings that could not be inspected and the scan's issues into text.

#include <string>
#include <string_view>
#include <vector>

namespace orvane::cli {

// A blocked finding's note: its `what` without the "Blocked: " before it, and for a recent
// change without the advice to wait, which is given once under the table instead.
struct BlockedNote {
  std::string text;
  bool recentlyChanged = false;
};
BlockedNote blockedNote(std::string_view what);

inline constexpr std::string_view kRecentChangeHint =
    "Recently changed items can be reviewed 15 minutes after work stops.";

// Issues grouped by kind (their text before the path), groups in the order first met, each
// with its first `shown` issues and how many more there are.
struct IssueGroup {
  std::vector<std::string> shown;
  std::size_t more = 0;
};
std::vector<IssueGroup> groupIssues(const std::vector<std::string>& issues, std::size_t shown);

}  // namespace orvane::cli
