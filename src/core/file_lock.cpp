#include "core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvane {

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
