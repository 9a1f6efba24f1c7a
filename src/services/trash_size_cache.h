#pragma once

// The drives are read every few seconds, and a Trash changes only when something is moved in
// or out of it. So each drive's Trash measurement is kept with what it depends on short of the
// contents: which Trash folders are the program's own, and the identity and change time of
// each one and of its `files/` and `info/` (an entry added, removed or renamed there changes
// the folder's change time). It is measured again when any of that differs, or when told.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/file_stat.h"
#include "core/records.h"

namespace orvane {

struct TrashStamp {
  struct Folder {
    std::string path;
    int error = 0;  // of reading its metadata, 0 when read
    EntryType type = EntryType::unknown;
    dev_t device = 0;
    ino_t inode = 0;
    FileTime changed;

    friend bool operator==(const Folder&, const Folder&) = default;
  };
  dev_t driveDevice = 0;
  ino_t driveInode = 0;
  std::vector<Folder> folders;  // each own Trash folder, then its `files/` and `info/`

  friend bool operator==(const TrashStamp&, const TrashStamp&) = default;
};

// The stamp of the Trash folders a measurement of the drive reads; nothing when the drive's
// folder is not a folder (its Trash is unknown, and nothing is kept for it).
std::optional<TrashStamp> stampTrash(const std::string& driveLocation);

// Whether `size`, measured after `stamp` was taken at or after `askedAt`, may be kept. Not
// an unknown size; not a lower bound that the deadline cut short (a later read may count
// more); and not while a folder's change time is a few seconds from `askedAt`: a change made
// in the same tick of the file system's clock leaves the change time as it was, so a stamp
// that recent may hide a change made during the walk.
bool worthKeeping(const TrashStamp& stamp, const TrashSize& size, WallTime askedAt, bool deadlinePassed);

// The kept measurements, by drive; safe from any thread.
class TrashSizeCache {
 public:
  // Taken before a measurement starts and handed to `keep`: a `forget` in between wins.
  std::uint64_t generation() const;
  std::optional<TrashSize> find(const std::string& driveLocation, const TrashStamp& stamp) const;
  void keep(const std::string& driveLocation, TrashStamp stamp, TrashSize size, std::uint64_t generation);
  void forget();

 private:
  mutable std::mutex lock_;
  std::uint64_t generation_ = 0;
  std::map<std::string, std::pair<TrashStamp, TrashSize>> kept_;
};

}  // namespace orvane
