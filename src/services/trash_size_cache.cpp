/*
 * Reuses a drive's Trash measurement for as long as a stamp of folder metadata stays equal, which
 * spares walking the contents again. A caller takes the generation, stamps the drive and looks it
 * up; on a miss it measures, tests the result and keeps it under that first stamp. One mutex
 * guards the map and the generation, and is never held during file system reads.
 */
#include "services/trash_size_cache.h"

#include <fcntl.h>

#include <algorithm>
#include <chrono>

#include "core/paths.h"
#include "platform/freedesktop_trash.h"

namespace orvane {
namespace {

// Longer than the coarsest change-time tick of the file systems a Trash lives on (FAT's two
// seconds).
constexpr auto kSettled = std::chrono::seconds(3);

// A failed read becomes part of the stamp, with the other fields at their defaults, so a missing
// folder equals itself until it appears.
TrashStamp::Folder stampOf(const std::string& path) {
  TrashStamp::Folder folder;
  folder.path = path;
  FileStat stat;
  folder.error = readFileStat(AT_FDCWD, path.c_str(), stat);
  if (folder.error == 0) {
    folder.type = stat.type();
    folder.device = stat.device;
    folder.inode = stat.inode;
    folder.changed = stat.changed;
  }
  return folder;
}

}  // namespace

std::optional<TrashStamp> stampTrash(const std::string& driveLocation) {
  FileStat drive;
  if (readFileStat(AT_FDCWD, driveLocation.c_str(), drive) != 0 || drive.type() != EntryType::directory)
    return std::nullopt;
  TrashStamp stamp{drive.device, drive.inode, {}};
  // The same folders, by the same rule, as the measurement reads.
  for (const std::string& trash : trashFoldersFor(driveLocation)) {
    if (!isOwnTrashFolder(trash) || resolved(trash) != trash) continue;
    stamp.folders.push_back(stampOf(trash));
    for (const char* part : {"files", "info"}) stamp.folders.push_back(stampOf(appendComponent(trash, part)));
  }
  return stamp;
}

bool worthKeeping(const TrashStamp& stamp, const TrashSize& size, WallTime askedAt, bool deadlinePassed) {
  if (size.bytes < 0 || (size.atLeast && deadlinePassed)) return false;
  // Asked at second 10, a folder changed at 8 is past 10 - 3 = 7 and refuses the size; one changed
  // at 7 passes.
  return std::none_of(stamp.folders.begin(), stamp.folders.end(), [askedAt](const TrashStamp::Folder& folder) {
    return folder.error == 0 && folder.changed.wallTime() > askedAt - kSettled;
  });
}

std::uint64_t TrashSizeCache::generation() const {
  std::lock_guard held(lock_);
  return generation_;
}

std::optional<TrashSize> TrashSizeCache::find(const std::string& driveLocation, const TrashStamp& stamp) const {
  std::lock_guard held(lock_);
  auto found = kept_.find(driveLocation);
  if (found == kept_.end() || found->second.first != stamp) return std::nullopt;
  return found->second.second;
}

void TrashSizeCache::keep(const std::string& driveLocation, TrashStamp stamp, TrashSize size, std::uint64_t generation) {
  std::lock_guard held(lock_);
  // A size begun under generation 4 is dropped if `forget` has since made it 5.
  if (generation != generation_) return;
  kept_.insert_or_assign(driveLocation, std::pair{std::move(stamp), std::move(size)});
}

void TrashSizeCache::forget() {
  std::lock_guard held(lock_);
  ++generation_;
  kept_.clear();
}

}  // namespace orvane
