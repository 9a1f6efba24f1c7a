#include "core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace orvane {

Result<FileLock> FileLock::take(const std::string& path, Kind kind, std::chrono::milliseconds patience) {
  using std::chrono::milliseconds;
  // flock has no timeout: try without waiting, then again after a pause that grows to 50 ms.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  milliseconds pause{1};
  for (;;) {
    auto lock = take(path, kind, Wait::no);
    if (lock || lock.error().code != EWOULDBLOCK) return lock;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return lock;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, milliseconds{50});
  }
}

Result<FileLock> FileLock::take(const std::string& path, Kind kind, Wait wait) {
  // O_NONBLOCK: a FIFO put in the lock file's place must not hang the open.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return FsError::fromErrno(errno);
  FileLock lock(fd);
  struct stat s;
  if (::fstat(fd, &s) != 0) return FsError::fromErrno(errno);
  if (!S_ISREG(s.st_mode)) return FsError::fromErrno(EINVAL);
  int operation = (kind == Kind::exclusive ? LOCK_EX : LOCK_SH) | (wait == Wait::no ? LOCK_NB : 0);
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return FsError::fromErrno(errno);
  }
  return lock;
}

FileLock::~FileLock() {
  // Closing the only descriptor of the lock file releases the lock; the file itself stays.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace orvane
