#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace orvane {

// The device and inode an item had when it was reviewed.
struct ItemIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

// An item the Trash holds after a move that is not settled yet: it can still be put back.
struct TrashedItem {
  std::string location;     // where the item is now, in the Trash
  std::string original;     // the place it came from
  std::string infoFolder;   // the folder holding its record
  std::string name;         // its name in the Trash
  std::string pendingName;  // the temporary name that marks the record as the program's own
};

// What a move that an earlier run left unsettled came to.
struct InterruptedMove {
  std::string original;
  // The item's place in the Trash when it arrived; nothing when it never did (its record is removed).
  std::optional<std::string> location;
  // Whether the record had been linked into place; one never linked means the item never moved.
  bool recordLinked = true;
};

// Moves items to the user's Trash. Only a rename ever moves anything: an item that cannot
// be renamed into a Trash on its own file system is refused and stays where it was.
class Trash {
 public:
  virtual ~Trash() = default;
  // Moves the item if it still has the expected identity; the move stays open until settled
  // or put back. The reason it was refused otherwise.
  virtual Result<TrashedItem> moveToTrash(const std::string& location, const ItemIdentity& expected) = 0;
  // The move stands.
  virtual void settle(const TrashedItem& item) = 0;
  // Renames the item back to its original place without replacing anything there, and
  // removes its record. The reason when it cannot.
  virtual Status putBack(const TrashedItem& item) = 0;
  // Settles the moves a run that ended abruptly left open, in the home trash and the Trash
  // folders the given original places would use: a record whose item never arrived is removed.
  virtual std::vector<InterruptedMove> recoverInterruptedMoves(const std::vector<std::string>& originals) = 0;
};

}  // namespace orvane
