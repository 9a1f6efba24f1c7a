#include "cleanup/action_log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>

#include "core/file_descriptor.h"
#include "core/file_system.h"
#include "core/json_text.h"
#include "core/locations.h"
#include "core/paths.h"

namespace orvane {
namespace {

std::mutex& logLock() {
  static std::mutex lock;
  return lock;
}

std::optional<std::string> failure(const FsError& error) {
  return "Could not write the local action record: " + error.description;
}

}  // namespace

std::string isoTimestamp(WallTime time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

std::string ActionLog::logPath() { return appendComponent(processHome(), "Library/Logs/Orvane.log"); }

std::string ActionLog::previousPath() { return logPath() + ".previous"; }

std::string ActionLog::record(std::string_view action, std::int64_t bytes, std::string_view path,
                              std::string_view note, WallTime time, std::string_view item) {
  // Keys in sorted order; "/" escaped as "\/" as the platform's serializer writes it.
  return "{\"action\":" + jsonString(action, true) + ",\"bytes\":" + std::to_string(bytes) +
         (item.empty() ? std::string() : ",\"item\":" + jsonString(item, true)) + ",\"note\":" + jsonString(note, true) + ",\"path\":" + jsonString(path, true) +
         ",\"time\":" + jsonString(isoTimestamp(time), true) + "}";
}

std::string ActionLog::lockPath() { return logPath() + ".lock"; }

Result<FileLock> ActionLog::takeLock(FileLock::Kind kind) {
  using Steady = std::chrono::steady_clock;
  // Once the log was found busy, the records that follow within the same span (a cleanup's
  // intent, its outcome) try once more without waiting again, so a run stays bounded as a whole.
  static std::atomic<Steady::rep> gaveUpAt{0};  // 0: never
  const Steady::rep lastGaveUp = gaveUpAt.load();
  const bool recentlyBusy =
      lastGaveUp != 0 && Steady::now() - Steady::time_point(Steady::duration(lastGaveUp)) < kLockPatience;
  auto lock = FileLock::take(lockPath(), kind, recentlyBusy ? std::chrono::milliseconds(0) : kLockPatience);
  if (lock || lock.error().code != EWOULDBLOCK) return lock;
  gaveUpAt = Steady::now().time_since_epoch().count();
  return FsError{EWOULDBLOCK, "The action log is busy: another process has held it for " +
                                  std::to_string(kLockPatience.count()) + " seconds."};
}

Result<int> ActionLog::openLog(const std::string& path, int flags) {
  // Without blocking: a FIFO or a device at the log's path must not hang the program. Without
  // following a link: records must never land in a file elsewhere.
  const FsError notRegular{EINVAL, "The action log is not a regular file."};
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  // ENXIO: a FIFO that no one reads, or a device without a driver; ELOOP: a symbolic link.
  if (fd < 0) return errno == ENXIO || errno == ELOOP ? notRegular : FsError::fromErrno(errno);
  struct stat s;
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    return notRegular;
  }
  return fd;
}

std::optional<std::string> ActionLog::write(std::string_view action, std::int64_t bytes,
                                            const std::optional<std::string>& location, std::string_view note,
                                            const Clock& clock, std::string_view item) {
  std::lock_guard guard(logLock());
  const std::string line =
      record(action, bytes, location ? pathText(*location) : std::string(), note, clock.now(), item) + "\n";
  const std::string log = logPath();

  if (auto created = createFolders(std::string(parentPath(log))); !created) return failure(created.error());
  // Every process appends and rotates under this lock, so no line lands in a file being rotated away.
  auto lock = takeLock(FileLock::Kind::exclusive);
  if (!lock) return failure(lock.error());

  auto opened = openLog(log, O_WRONLY | O_APPEND);
  if (!opened && opened.error().code == ENOENT) {
    if (auto written = writeAtomically(log, line); !written) return failure(written.error());
    return std::nullopt;
  }
  if (!opened) return failure(opened.error());
  FileDescriptor file{opened.value()};

  struct stat s;
  if (::fstat(file.fd, &s) != 0) return failure(FsError::fromErrno(errno));
  if (s.st_size > kRotationThreshold) {
    // The whole generation becomes the previous one by a rename: nothing is read or copied.
    if (::rename(log.c_str(), previousPath().c_str()) != 0) return failure(FsError::fromErrno(errno));
    if (auto written = writeAtomically(log, line); !written) return failure(written.error());
    return std::nullopt;
  }
  Status written = writeFully(file.fd, line);
  if (written && ::fsync(file.fd) != 0) written = FsError::fromErrno(errno);
  if (!written) return failure(written.error());
  return std::nullopt;
}

}  // namespace orvane
