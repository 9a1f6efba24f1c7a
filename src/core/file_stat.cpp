#include "core/file_stat.h"

namespace orvane {

EntryType entryTypeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return EntryType::directory;
  if (S_ISREG(mode)) return EntryType::regular;
  if (S_ISLNK(mode)) return EntryType::symlink;
  return EntryType::other;
}

EntryType FileStat::type() const { return entryTypeOfMode(mode); }

FileStat toFileStat(const struct stat& s) {
  FileStat out;
  out.device = s.st_dev;
  out.inode = s.st_ino;
  out.mode = s.st_mode;
  out.links = s.st_nlink;
  out.size = s.st_size;
  out.allocated = static_cast<std::int64_t>(s.st_blocks) * 512;
  out.modified = {s.st_mtim.tv_sec, s.st_mtim.tv_nsec};
  out.changed = {s.st_ctim.tv_sec, s.st_ctim.tv_nsec};
  return out;
}

}  // namespace orvane
