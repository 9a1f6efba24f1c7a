/*
 * Reads one entry's metadata with statx and converts it to FileStat, and reads the text stored in
 * a link. Fields that the kernel or file system may not report are filled only when the matching
 * mask bit says they are valid.
 */
#include "core/file_stat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace orvane {
namespace {

EntryType entryTypeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return EntryType::directory;
  if (S_ISREG(mode)) return EntryType::regular;
  if (S_ISLNK(mode)) return EntryType::symlink;
  return EntryType::other;
}

FileStat toFileStat(const struct statx& s) {
  FileStat out;
  out.device = static_cast<dev_t>(makedev(s.stx_dev_major, s.stx_dev_minor));
  out.inode = s.stx_ino;
  out.mode = s.stx_mode;
  out.links = s.stx_nlink;
  out.owner = s.stx_uid;
  out.size = static_cast<std::int64_t>(s.stx_size);
  out.allocated = static_cast<std::int64_t>(s.stx_blocks) * 512;
  out.modified = {s.stx_mtime.tv_sec, s.stx_mtime.tv_nsec};
  out.changed = {s.stx_ctime.tv_sec, s.stx_ctime.tv_nsec};
  // Without the mask test, a kernel that does not know this attribute would seem to answer "not a
  // mount root", and isVolume would never reach its device comparison.
  if (s.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) out.isMountRoot = (s.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  if (s.stx_mask & STATX_BTIME) out.born = FileTime{s.stx_btime.tv_sec, s.stx_btime.tv_nsec};
  return out;
}

}  // namespace

EntryType FileStat::type() const { return entryTypeOfMode(mode); }

int readFileStat(int folder, const char* name, FileStat& out) {
  struct statx s;
  int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name ? 0 : AT_EMPTY_PATH);
  if (::statx(folder, name ? name : "", flags, STATX_BASIC_STATS | STATX_BTIME, &s) != 0) return errno;
  // Assigned only on success, so a failed read leaves the caller's value as it was.
  out = toFileStat(s);
  return 0;
}

Result<std::string> readLinkAt(int folder, const char* name) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t n = ::readlinkat(folder, name, target.data(), target.size());
    if (n < 0) return FsError::fromErrno(errno);
    // readlinkat cuts a long target silently, so a full buffer is ambiguous: 255 bytes are
    // accepted at size 256, but 256 cause another try with 512.
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace orvane
