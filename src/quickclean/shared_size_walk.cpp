#include "quickclean/shared_size_walk.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <vector>

#include "core/directory.h"
#include "core/granted_paths.h"
#include "core/shared_folder_walk.h"

namespace orvane {
namespace {

// A folder still to list: opened through its parent's descriptor, never by path, so a link
// swapped in above it cannot lead the walk elsewhere.
struct PendingFolder {
  std::shared_ptr<const Directory> parent;  // null for the walk's first folder
  std::string name;
  std::string path;
};

// A file with more than one link, counted only once the walk knows no other path counted it.
struct LinkedFile {
  dev_t device;
  ino_t inode;
  std::int64_t allocated;
};

// What one thread gathers on its own, on a cache line of its own.
struct alignas(64) ThreadPart {
  std::int64_t total = 0;
  std::vector<LinkedFile> linked;
  GrantedPaths::Reader grants{GrantedPaths::shared()};
};

bool isPermissionError(const FsError& error) { return error.code == EACCES || error.code == EPERM; }

class Walk {
 public:
  explicit Walk(const SharedSizeWalk& walk) : walk_(walk), parts_(std::max<std::size_t>(walk.threads, 1)) {}

  SizeWalkOutcome run() {
    bool whole = shared_.run(PendingFolder{nullptr, {}, walk_.root.standardized}, parts_.size(),
                             [this](const PendingFolder& folder, std::size_t thread, std::vector<PendingFolder>& found) {
                               return measureFolder(folder, parts_[thread], found);
                             });
    std::int64_t total = 0;
    bool overflow = false;
    for (const auto& part : parts_)
      if (__builtin_add_overflow(total, part.total, &total)) overflow = true;
    if (overflow || doubt_) return {};
    // After the threads are done, so which thread met a file first cannot change the answer.
    if (walk_.countedLinks)
      for (const auto& part : parts_)
        for (const LinkedFile& file : part.linked)
          if (walk_.countedLinks->insert({file.device, file.inode}).second &&
              __builtin_add_overflow(total, file.allocated, &total))
            return {};
    if (whole) return {total, false, passedOver_};
    return limitReached_ ? SizeWalkOutcome{total, true, passedOver_} : SizeWalkOutcome{};
  }

 private:
  // Adds the folder's regular files to the thread's total and its subfolders to `found`;
  // false at a doubt.
  bool measureFolder(const PendingFolder& pending, ThreadPart& part, std::vector<PendingFolder>& found) {
    auto opened = pending.parent ? pending.parent->openChild(pending.name)
                                 : Directory::open(pending.path, Directory::FinalLink::refuse);
    if (!opened) return passOver(pending.parent != nullptr, opened.error());
    auto folder = std::make_shared<const Directory>(std::move(opened).value());
    auto listing = folder->entries();
    if (!listing) return passOver(pending.parent != nullptr, listing.error());
    // Links are never followed, so an entry's real path is the root's real path plus the rest.
    std::string resolvedEntry = walk_.root.resolved;
    resolvedEntry.append(pending.path, walk_.root.standardized.size(), std::string::npos);
    const std::size_t base = resolvedEntry.size();
    for (const DirEntry& entry : listing.value()) {
      if (shared_.ended()) return false;
      if (++counted_ > walk_.entryLimit || (walk_.deadline && std::chrono::steady_clock::now() >= *walk_.deadline)) {
        limitReached_ = true;
        return false;
      }
      if (walk_.stop.stop_requested()) return doubt();
      if (walk_.withinGrants) {
        resolvedEntry.resize(base);
        if (resolvedEntry.back() != '/') resolvedEntry += '/';
        resolvedEntry += entry.name;
        if (!part.grants.containsResolved(resolvedEntry)) return doubt();
      }
      EntryType type = entry.type;
      std::int64_t allocated = 0;
      bool linked = false;
      if (type == EntryType::unknown || type == EntryType::regular) {
        auto stat = folder->statChild(entry.name);
        if (!stat) {
          if (passOver(true, stat.error())) continue;
          return false;
        }
        type = stat->type();
        allocated = stat->allocated;
        if (type == EntryType::regular && walk_.countedLinks && stat->links > 1) {
          part.linked.push_back({stat->device, stat->inode, allocated});
          linked = true;
        }
      }
      if (type == EntryType::regular && !linked && __builtin_add_overflow(part.total, allocated, &part.total))
        return doubt();
      if (type == EntryType::directory) found.push_back({folder, entry.name, appendComponent(pending.path, entry.name)});
    }
    return true;
  }

  bool doubt() {
    doubt_ = true;
    return false;
  }

  // After a failed read below the root (`belowRoot`): true when the walk passes over what
  // the account may not read, else a doubt.
  bool passOver(bool belowRoot, const FsError& error) {
    if (!walk_.passUnreadableFolders || !belowRoot || !isPermissionError(error)) return doubt();
    passedOver_ = true;
    return true;
  }

  const SharedSizeWalk& walk_;
  SharedFolderWalk<PendingFolder> shared_;
  std::vector<ThreadPart> parts_;
  std::atomic<std::size_t> counted_{0};
  std::atomic<bool> limitReached_{false};
  std::atomic<bool> doubt_{false};  // anything but a limit: no number at all
  std::atomic<bool> passedOver_{false};
};

}  // namespace

std::int64_t walkAllocatedSize(const SharedSizeWalk& walk) {
  const SizeWalkOutcome outcome = Walk(walk).run();
  return outcome.cutShort ? -1 : outcome.bytes;
}

SizeWalkOutcome walkAllocatedSizeAtLeast(const SharedSizeWalk& walk) { return Walk(walk).run(); }

}  // namespace orvane
