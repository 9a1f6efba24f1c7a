#pragma once

// The size walk of one folder on a few threads that share one stack of folders still to
// list, so that a single big folder keeps every thread busy. The answer is the one-thread
// walk's: the same total, and -1 at the same doubts (the entry limit counts every entry
// below the folder, whichever thread meets it).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "core/paths.h"

namespace orvane {

struct SharedSizeWalk {
  PathForms root;  // a folder's standardized and resolved forms
  std::size_t entryLimit = 0;
  std::size_t threads = 2;
  std::stop_token stop = {};
  // Off only for the program's own destinations (a Trash), which lie outside the grants.
  bool withinGrants = true;
  // Past it the walk ends as if at its entry limit.
  std::optional<std::chrono::steady_clock::time_point> deadline = {};
};

// Allocated bytes of the regular files below the folder, or -1 at any doubt.
std::int64_t walkAllocatedSize(const SharedSizeWalk& walk);

// What a walk that may end at its limits found.
struct SizeWalkOutcome {
  std::int64_t bytes = -1;  // -1 at a doubt other than a limit
  bool cutShort = false;    // the entry limit or the deadline ended it: `bytes` is a lower bound
};

// The walk above, except that one ended by its entry limit or deadline answers what it
// counted until then, as a lower bound.
SizeWalkOutcome walkAllocatedSizeAtLeast(const SharedSizeWalk& walk);

}  // namespace orvane
