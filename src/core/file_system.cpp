/*
 * Carries out path-based reads, writes, listings and checks, handing most failures back as FsError
 * values. Descriptors opened here sit in FileDescriptor, so every early return closes them. The
 * writing functions pass a Status along: each step runs only if the earlier ones succeeded, and
 * the first error is the one returned. Bounded reading goes through readAtMost, which Directory
 * uses too.
 */
#include "core/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_descriptor.h"
#include "core/paths.h"

namespace orvane {
namespace {

// Call it directly after the failing call, before anything else can overwrite errno.
FsError lastError() { return FsError::fromErrno(errno); }

}  // namespace

Status writeFully(int fd, std::string_view content) {
  std::size_t written = 0;
  while (written < content.size()) {
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno and would repeat for ever, so it is reported as EIO.
    if (n <= 0) return FsError::fromErrno(n < 0 ? errno : EIO);
    written += static_cast<std::size_t>(n);
  }
  return Done{};
}

Result<FileStat> statPath(const std::string& path) {
  FileStat stat;
  if (int error = readFileStat(AT_FDCWD, path.c_str(), stat)) return FsError::fromErrno(error);
  return stat;
}

Result<std::string> linkDestination(const std::string& path) { return readLinkAt(AT_FDCWD, path.c_str()); }

Result<std::vector<DirEntry>> listFolder(const std::string& path) {
  auto folder = Directory::open(path, Directory::FinalLink::follow);
  if (!folder) return folder.error();
  return folder->entries();
}

Result<std::vector<std::string>> listNames(const std::string& path) {
  auto entries = listFolder(path);
  if (!entries) return entries.error();
  std::vector<std::string> names;
  names.reserve(entries->size());
  for (auto& entry : entries.value()) names.push_back(std::move(entry.name));
  return names;
}

Existence existence(const std::string& path) {
  struct stat s;
  // Any failure counts as absent: a dangling link, but also a parent folder that may not be
  // searched.
  if (::stat(path.c_str(), &s) != 0) return {};
  return {true, S_ISDIR(s.st_mode)};
}

Result<std::int64_t> itemSize(const std::string& path) {
  auto stat = statPath(path);
  if (!stat) return stat.error();
  return stat->size;
}

std::optional<bool> isVolume(const std::string& path) {
  auto stat = statPath(path);
  if (!stat) return std::nullopt;
  if (stat->isMountRoot) return stat->isMountRoot;
  // Kernels before 5.8: a mount root sits on another device than its parent, or is "/" itself.
  auto parent = statPath(std::string(parentPath(path)));
  if (!parent) return std::nullopt;
  return stat->device != parent->device || stat->inode == parent->inode;
}

Status createFolders(const std::string& path) {
  const std::string full = standardized(path);
  std::string partial;
  for (auto name : pathComponents(full)) {
    // For "/a/b" the path grows as "/", "/a", "/a/b", so each parent exists before its child is
    // made.
    partial = name == "/" ? std::string("/") : appendComponent(partial, name);
    // EEXIST also covers a file in the way. In the middle of the path it makes the next mkdir
    // fail; as the last component it is caught by the directory check after the loop.
    if (::mkdir(partial.c_str(), 0777) == 0 || errno == EEXIST) continue;
    return lastError();
  }
  if (!existence(path).isDirectory) return FsError::fromErrno(ENOTDIR);
  return Done{};
}

Status writeAtomically(const std::string& path, const std::string& content) {
  // The temporary file sits beside the target because rename cannot cross file systems. For
  // "/a/b.json" the pattern is "/a/.b.json.XXXXXX", and mkostemp writes the chosen name back into
  // this string, which rename and unlink then use.
  std::string temporary = appendComponent(parentPath(path), std::string(".") + std::string(lastComponent(path)) + ".XXXXXX");
  FileDescriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
  if (file.fd < 0) return lastError();
  Status written = writeFully(file.fd, content);
  // mkostemp creates the file readable by its owner alone, so the mode is widened before the file
  // takes the target's name.
  if (written && ::fchmod(file.fd, 0644) != 0) written = lastError();
  // The content must reach the disk before the rename, or a crash could leave the target's name on
  // an empty or partial file.
  if (written && ::fsync(file.fd) != 0) written = lastError();
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) written = lastError();
  // Our own temporary file: it is removed only when it did not become the target.
  if (!written) ::unlink(temporary.c_str());
  return written;
}

Result<std::string> readWholeFile(const std::string& path) {
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return lastError();
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

Result<std::string> readAtMost(int fd, std::size_t limit) {
  // The whole limit is allocated and zeroed up front, so the cost follows the limit and not the
  // file's size.
  std::string content(limit, '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    ssize_t n = ::read(fd, content.data() + filled, limit - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return lastError();
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  content.resize(filled);
  return content;
}

Result<std::string> readSmallFile(const std::string& path, std::size_t limit, FinalLink link) {
  const int noFollow = link == FinalLink::refuse ? O_NOFOLLOW : 0;
  // With O_NONBLOCK a FIFO without a writer opens at once and is then turned away by the S_ISREG
  // test.
  FileDescriptor file{::open(path.c_str(), O_RDONLY | noFollow | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  // ELOOP: a refused final link (or a loop of links); ENXIO: a socket.
  if (file.fd < 0 && errno == ELOOP && noFollow) return FsError{ELOOP, "It is a symbolic link."};
  if (file.fd < 0 && errno == ENXIO) return FsError{EINVAL, "It is not a regular file."};
  if (file.fd < 0) return lastError();
  struct stat s;
  if (::fstat(file.fd, &s) != 0) return lastError();
  if (!S_ISREG(s.st_mode)) return FsError{EINVAL, "It is not a regular file."};
  const FsError tooLarge{EFBIG, "It is larger than " + std::to_string(limit) + " bytes."};
  if (s.st_size < 0 || static_cast<std::uint64_t>(s.st_size) > limit) return tooLarge;
  // One byte more than the limit tells a file that grew after the check.
  auto content = readAtMost(file.fd, limit + 1);
  // With a limit of 100, a file that had 100 bytes at fstat and then grew to 105 yields 101 here
  // and is refused instead of being cut short.
  if (content && content->size() > limit) return tooLarge;
  return content;
}

Status appendAndSync(const std::string& path, const std::string& content) {
  // O_APPEND places each write at the file's current end, even when another process appends too. A
  // failure midway can leave part of the content behind.
  FileDescriptor file{::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)};
  if (file.fd < 0) return lastError();
  Status written = writeFully(file.fd, content);
  if (written && ::fsync(file.fd) != 0) written = lastError();
  return written;
}

}  // namespace orvane
