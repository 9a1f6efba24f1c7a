#pragma once

// The path-based file-system operations the logic relies on, built on POSIX. Walks and
// listings that visit many entries use Directory (directory.h) and enumerateTree
// (tree_enumerator.h) instead. Moving to the Trash is a host service of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/directory.h"
#include "core/file_stat.h"
#include "core/result.h"

namespace orvane {

// lstat: never follows a final link.
Result<FileStat> statPath(const std::string& path);
// The stored target text of a symbolic link, unresolved.
Result<std::string> linkDestination(const std::string& path);
// The names of a folder's direct entries, hidden ones included (a final link is followed).
Result<std::vector<std::string>> listNames(const std::string& path);
// The direct entries of a folder with their types (a final link is followed).
Result<std::vector<DirEntry>> listFolder(const std::string& path);

struct Existence {
  bool exists = false;
  bool isDirectory = false;
};
// Both facts at once, following links as a path lookup does.
Existence existence(const std::string& path);

// The size attribute of an item (not following a final link).
Result<std::int64_t> itemSize(const std::string& path);

// Whether the location is the root of a mounted file system; nothing when that cannot be told.
std::optional<bool> isVolume(const std::string& path);

Status createFolders(const std::string& path);
// Replaces the file at `path` with `content` through a temporary file and a rename.
Status writeAtomically(const std::string& path, const std::string& content);
Result<std::string> readWholeFile(const std::string& path);
// Reads a small file that someone else may have replaced (the program's own settings, the
// desktop's user-dirs.dirs, a Trash record): never blocks on a FIFO or a device, takes only a
// regular file, and never reads more than `limit` bytes. A final link is followed only when
// asked (a dotfile manager links configuration files). A refused link, anything but a regular
// file and a longer file are errors with a sentence saying which.
enum class FinalLink { follow, refuse };
Result<std::string> readSmallFile(const std::string& path, std::size_t limit, FinalLink link);
// Up to `limit` bytes from an open descriptor's current position: fewer only at its end.
Result<std::string> readAtMost(int fd, std::size_t limit);
// Opens an existing file, appends `content` at its end and forces it to disk.
Status appendAndSync(const std::string& path, const std::string& content);

}  // namespace orvane
