/*
 * Opens folders as descriptors, lists them in blocks straight from the kernel, and reads metadata,
 * link text and leading bytes of their children relative to that descriptor. A Directory owns its
 * descriptor: a move hands it over and leaves -1 behind, and the destructor closes it. Because
 * children are reached through the descriptor, a folder renamed meanwhile is still the one being
 * read. Listings share the descriptor's position, so two of them on one object must not overlap.
 */
#include "core/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/file_descriptor.h"
#include "core/file_system.h"

namespace orvane {
namespace {

EntryType typeOfDirent(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryType::directory;
    case DT_REG: return EntryType::regular;
    case DT_LNK: return EntryType::symlink;
    case DT_UNKNOWN: return EntryType::unknown;
    default: return EntryType::other;
  }
}

// Names are not NUL-terminated inside a string_view. Every name a listing gives fits the
// buffer (at most 255 bytes), so the per-entry calls copy it there, not to the heap.
class TerminatedName {
 public:
  explicit TerminatedName(std::string_view name) {
    // The test is strict to leave room for the terminator: 255 bytes plus NUL fill the buffer
    // exactly, and 256 go to the heap.
    if (name.size() < sizeof buffer_) {
      std::memcpy(buffer_, name.data(), name.size());
      buffer_[name.size()] = '\0';
      text_ = buffer_;
    } else {
      long_ = std::string(name);
      text_ = long_.c_str();
    }
  }
  // text_ may point into this object's own buffer, so a copied pointer would refer to the source
  // object and dangle once that is gone.
  TerminatedName(const TerminatedName&) = delete;
  TerminatedName& operator=(const TerminatedName&) = delete;
  const char* c_str() const { return text_; }

 private:
  char buffer_[256];
  std::string long_;
  const char* text_ = nullptr;
};

}  // namespace

Result<Directory> Directory::open(const std::string& path, FinalLink finalLink) {
  int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  if (finalLink == FinalLink::refuse) flags |= O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return FsError::fromErrno(errno);
  return Directory(fd);
}

Directory::Directory(Directory&& other) noexcept : fd_(other.fd_), atStart_(other.atStart_) { other.fd_ = -1; }

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    atStart_ = other.atStart_;
    other.fd_ = -1;
  }
  return *this;
}

Directory::~Directory() {
  if (fd_ >= 0) ::close(fd_);
}

Result<Directory> Directory::openChild(std::string_view name) const {
  int fd = ::openat(fd_, TerminatedName(name).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FsError::fromErrno(errno);
  return Directory(fd);
}

Result<std::vector<DirEntry>> Directory::entries() const {
  // A listing leaves the position at the end, so a second one without this rewind would come back
  // empty. The flag is cleared before reading starts, which makes a listing that failed midway
  // rewind too.
  if (!atStart_ && ::lseek(fd_, 0, SEEK_SET) < 0) return FsError::fromErrno(errno);
  atStart_ = false;
  std::vector<DirEntry> list;
  alignas(8) char buffer[32768];
  for (;;) {
    ssize_t n = ::getdents64(fd_, buffer, sizeof buffer);
    if (n < 0) return FsError::fromErrno(errno);
    if (n == 0) break;
    for (ssize_t offset = 0; offset < n;) {
      auto* record = reinterpret_cast<const dirent64*>(buffer + offset);
      // Records vary in length. The step comes before the skip below, or "." would be read again
      // for ever.
      offset += record->d_reclen;
      const char* name = record->d_name;
      // Matches exactly "." and ".."; names such as ".a" or "..a" are kept.
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      list.push_back(DirEntry{name, typeOfDirent(record->d_type)});
    }
  }
  return list;
}

Result<FileStat> Directory::stat() const {
  FileStat stat;
  if (int error = readFileStat(fd_, nullptr, stat)) return FsError::fromErrno(error);
  return stat;
}

Result<FileStat> Directory::statChild(std::string_view name) const {
  FileStat stat;
  if (int error = readFileStat(fd_, TerminatedName(name).c_str(), stat)) return FsError::fromErrno(error);
  return stat;
}

Result<std::string> Directory::readFileStart(std::string_view name, std::size_t limit) const {
  const std::string child(name);
  auto before = statChild(child);
  if (!before) return before.error();
  if (before->type() != EntryType::regular) return FsError::fromErrno(EINVAL);
  // O_NONBLOCK and O_NOCTTY matter when the entry became a fifo or a terminal after the check: the
  // open then neither waits for a writer nor takes a controlling terminal.
  int fd = ::openat(fd_, child.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FsError::fromErrno(errno);
  FileDescriptor file{fd};
  // The entry may have been swapped between the check and the open.
  FileStat opened;
  if (int error = readFileStat(file.fd, nullptr, opened)) return FsError::fromErrno(error);
  // Device and inode together identify a file, so another regular file put under the same name is
  // refused as well.
  if (opened.type() != EntryType::regular || opened.device != before->device || opened.inode != before->inode)
    return FsError::fromErrno(EINVAL);
  return readAtMost(file.fd, limit);
}

Result<std::string> Directory::linkTarget(std::string_view name) const {
  return readLinkAt(fd_, TerminatedName(name).c_str());
}

}  // namespace orvane
