#pragma once

// The move proven after it happens: the item, now in the Trash, walked again and compared
// with its review.

#include <optional>
#include <string>

#include "cleanup/tree_snapshot.h"
#include "core/clock.h"

namespace orvane {

// Whether `moved` (the tree walked at its place in the Trash) is the reviewed tree. A rename
// sets only the moved item's own status-change time (ext4, xfs, btrfs, tmpfs), so that one
// field is passed over; its identity, type, size, modification time and every descendant
// must be exact.
bool sameAfterRename(const TreeSnapshot& reviewed, const TreeSnapshot& moved);
// The same rule for the moved item's own stamp.
bool sameRootAfterRename(const FileStamp& reviewed, const FileStamp& moved);

// What the check after the move found. A walk that finished and found another tree is a
// real change; a walk that stopped first (its time limit, an entry it could not read) proves
// no change, and says what stopped it.
struct MoveCheck {
  bool same = false;
  std::optional<InspectionFailure> stopped;
};

// Walks the item at `location` in the Trash with the review's limits and compares it with
// `reviewed`. Access and protection are not asked again: the Trash is where the program put
// it, and every entry must equal one that passed them at review.
MoveCheck checkMovedItem(const std::string& location, const TreeSnapshot& reviewed, const Clock& clock);

}  // namespace orvane
