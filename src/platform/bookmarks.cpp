#include "platform/bookmarks.h"

#include "core/directory.h"
#include "core/file_system.h"
#include "core/paths.h"
#include "platform/bookmark_record.h"

namespace orvane {
namespace {

struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::optional<FileTime> born;
};

Identity identityOf(const FileStat& stat) {
  return Identity{static_cast<std::uint64_t>(stat.device), static_cast<std::uint64_t>(stat.inode), stat.born};
}

std::optional<Identity> folderIdentity(const std::string& path) {
  auto stat = statPath(path);
  if (!stat || stat->type() != EntryType::directory) return std::nullopt;
  return identityOf(stat.value());
}

// The same folder only when the birth time is known on both sides and equal: a file system
// hands a deleted folder's inode to the next new one at once.
bool sameFolder(const Identity& now, const Identity& expected) {
  return now.device == expected.device && now.inode == expected.inode && now.born && expected.born &&
         *now.born == *expected.born;
}

// Renamed within its parent: the same folder under another name beside where it was.
std::optional<ResolvedBookmark> findRenamed(const std::string& path, const Identity& expected) {
  const std::string parent(parentPath(path));
  auto folder = Directory::open(parent, Directory::FinalLink::follow);
  if (!folder) return std::nullopt;
  auto entries = folder->entries();
  if (!entries) return std::nullopt;
  for (const auto& entry : entries.value()) {
    if (entry.type != EntryType::directory && entry.type != EntryType::unknown) continue;
    auto stat = folder->statChild(entry.name);
    if (stat && stat->type() == EntryType::directory && sameFolder(identityOf(stat.value()), expected))
      return ResolvedBookmark{appendComponent(parent, entry.name), true};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> createBookmark(const std::string& folder) {
  const std::string path = resolved(folder);
  auto identity = folderIdentity(path);
  if (!identity) return std::nullopt;
  return bookmarkText(BookmarkRecord{identity->device, identity->inode, identity->born, path});
}

std::optional<ResolvedBookmark> resolveBookmark(const std::string& data) {
  auto record = parseBookmark(data);
  if (!record) return std::nullopt;
  const Identity expected{record->device, record->inode, record->born};
  const std::string& path = record->path;

  auto now = folderIdentity(path);
  if (now && now->device == expected.device && now->inode == expected.inode) {
    // Without a birth time on either side only the unchanged path can be trusted.
    if (!expected.born || !now->born) return ResolvedBookmark{path, record->withoutBirthLine};
    if (*now->born == *expected.born) return ResolvedBookmark{path, false};
    return std::nullopt;
  }
  if (!expected.born) return std::nullopt;
  return findRenamed(path, expected);
}

}  // namespace orvane
