#pragma once

// The size walk of one folder on a few threads that share one stack of folders still to
// list, so that a single big folder keeps every thread busy. The answer is the one-thread
// walk's: the same total, and -1 at the same doubts (the entry limit counts every entry
// below the folder, whichever thread meets it).

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>

#include "core/paths.h"

namespace orvane {

struct SharedSizeWalk {
  PathForms root;  // a folder's standardized and resolved forms
  std::size_t entryLimit = 0;
  std::size_t threads = 2;
  std::stop_token stop;
};

// Allocated bytes of the regular files below the folder, or -1 at any doubt.
std::int64_t walkAllocatedSize(const SharedSizeWalk& walk);

}  // namespace orvane
