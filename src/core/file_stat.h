#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/result.h"

namespace orvane {

enum class EntryType : std::uint8_t { unknown, directory, regular, symlink, other };

struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanos = 0;

  std::chrono::system_clock::time_point wallTime() const {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos)));
  }

  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// The metadata of one entry, read without following a final link.
struct FileStat {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  uid_t owner = 0;
  std::int64_t size = 0;
  std::int64_t allocated = 0;  // bytes of storage in use: 512-byte blocks
  FileTime modified;
  FileTime changed;
  // Whether the entry is the root of a mounted file system; nothing when the kernel cannot say.
  std::optional<bool> isMountRoot;
  // When the entry was created; nothing where the file system does not record it.
  std::optional<FileTime> born;

  EntryType type() const;
};

// One metadata read relative to a folder descriptor (AT_FDCWD for a path; a null name reads
// the descriptor itself), never following a final link or triggering an automount.
// Returns 0 or the error number.
int readFileStat(int folder, const char* name, FileStat& out);

// The stored target text of a link relative to a folder descriptor (AT_FDCWD for a path).
Result<std::string> readLinkAt(int folder, const char* name);

}  // namespace orvane
