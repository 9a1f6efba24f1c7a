/*
 * Shortens the notes of blocked findings and gathers scan issues into groups, so that repeated
 * text does not fill the output.
 */
#include "cli/scan_text.h"

#include <algorithm>

#include "buildfiles/build_location_scanner.h"
#include "cleanup/tree_snapshot.h"

namespace orvane::cli {

BlockedNote blockedNote(std::string_view what) {
  // The prefix is optional; a text without it is taken as it stands.
  if (what.starts_with(kBlockedFindingPrefix)) what.remove_prefix(kBlockedFindingPrefix.size());
  // The sentence's own text around an empty name: "Recently changed: " and ". Wait …".
  const std::string sentence = sentences::recentlyChanged("");
  // Just past the colon and blank, where the name would begin. The advice starts one further on,
  // after the full stop, so "Recently changed: foo. Wait …" is cut to "Recently changed: foo."
  const std::size_t nameAt = sentence.find(": ") + 2;
  const std::string_view before = std::string_view(sentence).substr(0, nameAt);
  const std::string_view advice = std::string_view(sentence).substr(nameAt + 1);  // after the name's "."
  // The length test keeps the opening and the advice from overlapping in a short text.
  if (what.starts_with(before) && what.ends_with(advice) && what.size() > before.size() + advice.size())
    return {std::string(what.substr(0, what.size() - advice.size())), true};
  return {std::string(what), false};
}

std::vector<IssueGroup> groupIssues(const std::vector<std::string>& issues, std::size_t shown) {
  std::vector<std::string> kinds;
  std::vector<IssueGroup> groups;
  for (const auto& issue : issues) {
    // An issue without a slash is its own kind, since substr then takes the whole text.
    const std::string kind = issue.substr(0, issue.find('/'));
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    if (found == kinds.end()) {
      kinds.push_back(kind);
      groups.push_back({{issue}, 0});
      continue;
    }
    // `kinds` and `groups` grow together, so an index in one fits the other.
    IssueGroup& group = groups[static_cast<std::size_t>(found - kinds.begin())];
    // With `shown` 2, five issues of a kind give two texts and `more` 3. The first issue is kept
    // even when `shown` is 0.
    if (group.shown.size() < shown) group.shown.push_back(issue);
    else ++group.more;
  }
  return groups;
}

}  // namespace orvane::cli
