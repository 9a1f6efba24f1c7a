#pragma once

// What the action log records of an item the moment it is in the Trash, so that a put back
// can prove the Trash entry it finds is that item and no other: its device, inode, type, size,
// status-change time and birth time (where the file system keeps one). A rename sets the
// status-change time, so it is read at the item's place in the Trash, after the move.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_stat.h"

namespace orvane {

struct MovedIdentity {
  dev_t device = 0;
  std::uint64_t inode = 0;
  EntryType type = EntryType::unknown;
  std::int64_t size = 0;
  FileTime changed;
  std::optional<FileTime> born;

  friend bool operator==(const MovedIdentity&, const MovedIdentity&) = default;
};

MovedIdentity identityOf(const FileStat& stat);

// "device=2049 inode=131 type=file size=3 changed=1734480000.000000001 born=-"
std::string identityText(const MovedIdentity& identity);
// Nothing for any text identityText does not write.
std::optional<MovedIdentity> parseIdentity(std::string_view text);

// Whether an entry read now is the recorded item, unchanged since its move.
bool isRecordedItem(const MovedIdentity& recorded, const FileStat& now);

}  // namespace orvane
