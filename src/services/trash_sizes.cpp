#include "services/trash_sizes.h"

#include "core/file_system.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "quickclean/shared_size_walk.h"
#include "quickclean/size_measurement.h"

namespace orvane {
namespace {

// The walk's own limit stays inside the bounded read's, so a slow Trash gives a lower bound
// rather than nothing.
constexpr auto kWalkShare = 3;  // quarters of the time limit

// Adds one of a Trash's folders to `total`; false at a doubt.
bool addFolder(const std::string& folder, std::chrono::steady_clock::time_point deadline, const TrashFolderWalk& walk,
               TrashSize& total) {
  auto stat = statPath(folder);
  if (!stat) return stat.error().isNoSuchFile();
  if (stat->type() != EntryType::directory) return false;
  const SizeWalkOutcome outcome = walk(folder, deadline);
  if (outcome.bytes < 0 || __builtin_add_overflow(total.bytes, outcome.bytes, &total.bytes)) return false;
  total.atLeast = total.atLeast || outcome.cutShort;
  return true;
}

}  // namespace

SizeWalkOutcome walkTrashFolder(const std::string& folder, std::chrono::steady_clock::time_point deadline) {
  return walkAllocatedSizeAtLeast({.root = pathForms(folder), .entryLimit = kSizeWalkEntryLimit,
                                   .threads = kSizeWalkThreads, .withinGrants = false, .deadline = deadline});
}

TrashSize measureTrash(const std::string& driveLocation, std::chrono::steady_clock::time_point deadline,
                       const TrashFolderWalk& walk) {
  // A drive whose folder is gone (unmounted since it was listed) has no Trash here: the Trash
  // of the folders above it belongs to another drive.
  auto drive = statPath(driveLocation);
  if (!drive || drive->type() != EntryType::directory) return {};
  TrashSize total{0, false, {}};
  for (const std::string& trash : trashFoldersFor(driveLocation)) {
    // Only a Trash the program moves into, reached without a link: nothing else is read.
    if (!isOwnTrashFolder(trash) || resolved(trash) != trash) continue;
    if (total.folder.empty()) {
      auto stat = statPath(trash);
      if (stat && stat->type() == EntryType::directory) total.folder = trash;
    }
    for (const char* part : {"files", "info"})
      if (!addFolder(appendComponent(trash, part), deadline, walk, total)) return {};
  }
  // Cut short before anything was counted says nothing.
  if (total.atLeast && total.bytes == 0) return {};
  return total;
}

TrashSizes::TrashSizes(std::chrono::milliseconds limit, const Clock& clock, TrashFolderWalk walk)
    : limit_(limit), clock_(clock), walk_(std::move(walk)), cache_(std::make_shared<TrashSizeCache>()), reads_(limit) {}

TrashSize TrashSizes::operator()(const std::string& driveLocation) const {
  const auto deadline = std::chrono::steady_clock::now() + limit_ * kWalkShare / 4;
  const WallTime askedAt = clock_.now();
  const std::uint64_t generation = cache_->generation();
  auto read = [driveLocation, deadline, askedAt, generation, cache = cache_, walk = walk_] {
    // Stamped before the walk: a change during it shows in the next stamp.
    std::optional<TrashStamp> stamp = stampTrash(driveLocation);
    if (stamp)
      if (auto kept = cache->find(driveLocation, *stamp)) return *kept;
    TrashSize size = measureTrash(driveLocation, deadline, walk);
    if (stamp && worthKeeping(*stamp, size, askedAt, std::chrono::steady_clock::now() >= deadline))
      cache->keep(driveLocation, std::move(*stamp), size, generation);
    return size;
  };
  return reads_("trash " + driveLocation, std::move(read)).value_or(TrashSize{});
}

void TrashSizes::forget() { cache_->forget(); }

void addTrashSizes(std::vector<Drive>& drives, const TrashSizes& sizes) {
  for (Drive& drive : drives) drive.trash = sizes(drive.url);
}

}  // namespace orvane
