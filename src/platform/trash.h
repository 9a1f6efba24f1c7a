#pragma once

#include <sys/types.h>

#include <string>

#include "core/result.h"

namespace orvane {

// The device and inode an item had when it was reviewed.
struct ItemIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

// Moves items to the user's Trash. Only a rename ever moves anything: an item that cannot
// be renamed into a Trash on its own file system is refused and stays where it was.
class Trash {
 public:
  virtual ~Trash() = default;
  // The location the item received in the Trash, or the reason it was refused.
  virtual Result<std::string> moveToTrash(const std::string& location, const ItemIdentity& expected) = 0;
};

}  // namespace orvane
