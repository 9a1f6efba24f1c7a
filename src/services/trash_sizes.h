#pragma once

// What this user's Trash holds on each drive. Moving frees nothing until the Trash is emptied,
// so each drive says how much its Trash holds. Orvane never empties a Trash: this only reads.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bounded_reads.h"
#include "core/clock.h"
#include "core/records.h"
#include "quickclean/shared_size_walk.h"
#include "services/trash_size_cache.h"

namespace orvane {

// How one of a Trash's folders is sized: the size walk with its entry limit, outside the grants.
using TrashFolderWalk =
    std::function<SizeWalkOutcome(const std::string& folder, std::chrono::steady_clock::time_point deadline)>;
SizeWalkOutcome walkTrashFolder(const std::string& folder, std::chrono::steady_clock::time_point deadline);

// The Trash folders of a drive the program moves into (the home trash on the home trash's
// drive, this user's top-directory trashes on the others), `files/` and `info/` together,
// sized by the size walk with its entry limit; one cut short by the limit or `deadline` is a
// lower bound. Unknown at any other doubt. The Trash lies outside the grants: it is the
// program's own destination.
TrashSize measureTrash(const std::string& driveLocation, std::chrono::steady_clock::time_point deadline,
                       const TrashFolderWalk& walk = walkTrashFolder);

// The measurement above within the capacity time limit, off the main thread: one that hangs in
// the kernel is unknown, and while it hangs the same drive is answered unknown at once. A
// drive whose Trash folders are unchanged since its last measurement is answered from it
// (trash_size_cache.h); `clock` is the wall clock their change times are compared with.
class TrashSizes {
 public:
  explicit TrashSizes(std::chrono::milliseconds limit, const Clock& clock = systemClock(),
                      TrashFolderWalk walk = walkTrashFolder);
  TrashSize operator()(const std::string& driveLocation) const;
  // Drops what is kept, and a measurement under way is not kept: for after the program itself
  // moved something in or out of a Trash.
  void forget();

 private:
  std::chrono::milliseconds limit_;
  const Clock& clock_;
  TrashFolderWalk walk_;
  std::shared_ptr<TrashSizeCache> cache_;  // shared with reads that may outlive this object
  BoundedReads<TrashSize> reads_;
};

// Each drive's `trash` filled in, the drives one after the other; call it off the main thread.
void addTrashSizes(std::vector<Drive>& drives, const TrashSizes& sizes);

}  // namespace orvane
