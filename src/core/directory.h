#pragma once

// The one directory-reading primitive every walk and listing shares: a folder opened by
// descriptor, yielding names and types, with metadata read relative to it so that each
// entry costs one call and no walk of its whole path.

#include <string>
#include <string_view>
#include <vector>

#include "core/file_stat.h"
#include "core/result.h"

namespace orvane {

struct DirEntry {
  std::string name;
  EntryType type = EntryType::unknown;  // from the listing; unknown means "stat to find out"
};

class Directory {
 public:
  enum class FinalLink { follow, refuse };

  // Opens a folder by path. With FinalLink::refuse a path whose last component is a link fails.
  static Result<Directory> open(const std::string& path, FinalLink finalLink = FinalLink::refuse);

  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory();

  // Opens a direct child folder; never follows a link.
  Result<Directory> openChild(std::string_view name) const;
  // Every direct entry except "." and "..", in the order the file system returns them.
  Result<std::vector<DirEntry>> entries() const;
  Result<FileStat> stat() const;
  Result<FileStat> statChild(std::string_view name) const;
  Result<std::string> linkTarget(std::string_view name) const;
  // At most `limit` bytes from the start of a regular file inside. Never follows a link and
  // never opens anything but a regular file (a fifo or a device could block or act on open).
  Result<std::string> readFileStart(std::string_view name, std::size_t limit) const;

  int descriptor() const { return fd_; }

 private:
  explicit Directory(int fd) : fd_(fd) {}
  int fd_ = -1;
  mutable bool atStart_ = true;  // a fresh descriptor needs no rewind before its first listing
};

}  // namespace orvane
