#pragma once

// The size walk of one folder on a few threads that share one stack of folders still to
// list, so that a single big folder keeps every thread busy. The answer is the one-thread
// walk's: the same total, and -1 at the same doubts (the entry limit counts every entry
// below the folder, whichever thread meets it).

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>

#include "core/paths.h"

namespace orvane {

// The files with more than one link already counted, by device and inode: a file linked
// from several places (Flatpak links its repository's files into each installation) is
// counted once across every walk given the same set.
using CountedLinks = std::set<std::pair<dev_t, ino_t>>;

struct SharedSizeWalk {
  PathForms root;  // a folder's standardized and resolved forms
  std::size_t entryLimit = 0;
  std::size_t threads = 2;
  std::stop_token stop = {};
  // Off only for what lies outside the grants and is only ever measured: the program's own
  // destinations (a Trash) and the system storage.
  bool withinGrants = true;
  // When given, a file with more than one link counts once (see CountedLinks); otherwise at
  // each path.
  CountedLinks* countedLinks = nullptr;
  // A folder below the root that the account may not read is passed over (and said so in the
  // outcome) instead of ending the walk with no number.
  bool passUnreadableFolders = false;
  // Past it the walk ends as if at its entry limit.
  std::optional<std::chrono::steady_clock::time_point> deadline = {};
};

// Allocated bytes of the regular files below the folder, or -1 at any doubt.
std::int64_t walkAllocatedSize(const SharedSizeWalk& walk);

// What a walk that may end at its limits found.
struct SizeWalkOutcome {
  std::int64_t bytes = -1;  // -1 at a doubt other than a limit
  bool cutShort = false;    // the entry limit or the deadline ended it: `bytes` is a lower bound
  bool passedOver = false;  // a folder that could not be read was left out: a lower bound too
};

// The walk above, except that one ended by its entry limit or deadline answers what it
// counted until then, as a lower bound.
SizeWalkOutcome walkAllocatedSizeAtLeast(const SharedSizeWalk& walk);

}  // namespace orvane
