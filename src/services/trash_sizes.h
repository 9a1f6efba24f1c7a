#pragma once

// What this user's Trash holds on each drive. Moving frees nothing until the Trash is emptied,
// so each drive says how much its Trash holds. Orvane never empties a Trash: this only reads.

#include <chrono>
#include <string>
#include <vector>

#include "core/bounded_reads.h"
#include "core/records.h"

namespace orvane {

// The Trash folders of a drive the program moves into (the home trash on the home trash's
// drive, this user's top-directory trashes on the others), `files/` and `info/` together,
// sized by the size walk with its entry limit; one cut short by the limit or `deadline` is a
// lower bound. Unknown at any other doubt. The Trash lies outside the grants: it is the
// program's own destination.
TrashSize measureTrash(const std::string& driveLocation, std::chrono::steady_clock::time_point deadline);

// The measurement above within the capacity time limit, off the main thread: one that hangs in
// the kernel is unknown, and while it hangs the same drive is answered unknown at once.
class TrashSizes {
 public:
  explicit TrashSizes(std::chrono::milliseconds limit);
  TrashSize operator()(const std::string& driveLocation) const;

 private:
  std::chrono::milliseconds limit_;
  BoundedReads<TrashSize> reads_;
};

// Each drive's `trash` filled in, the drives one after the other; call it off the main thread.
void addTrashSizes(std::vector<Drive>& drives, const TrashSizes& sizes);

}  // namespace orvane
