#pragma once

// An advisory lock (flock) on a lock file of the program's own, shared by every process of
// the user: the desktop program and any number of command-line runs.

#include <chrono>
#include <string>

#include "core/result.h"

namespace orvane {

class FileLock {
 public:
  enum class Kind { exclusive, shared };
  enum class Wait { no, yes };

  // Opens (creating when missing) the lock file and takes the lock. Without waiting, a lock
  // held elsewhere fails with EWOULDBLOCK. A lock path that is not a regular file is an error.
  static Result<FileLock> take(const std::string& path, Kind kind, Wait wait);
  // Waits at most `patience` for a lock held elsewhere, then fails with EWOULDBLOCK.
  static Result<FileLock> take(const std::string& path, Kind kind, std::chrono::milliseconds patience);

  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace orvane
