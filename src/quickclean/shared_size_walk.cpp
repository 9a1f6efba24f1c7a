#include "quickclean/shared_size_walk.h"

#include <algorithm>
#include <atomic>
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

// What one thread gathers on its own, on a cache line of its own.
struct alignas(64) ThreadPart {
  std::int64_t total = 0;
  GrantedPaths::Reader grants{GrantedPaths::shared()};
};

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
    if (whole) return {total, false};
    return limitReached_ ? SizeWalkOutcome{total, true} : SizeWalkOutcome{};
  }

 private:
  // Adds the folder's regular files to the thread's total and its subfolders to `found`;
  // false at a doubt.
  bool measureFolder(const PendingFolder& pending, ThreadPart& part, std::vector<PendingFolder>& found) {
    auto opened = pending.parent ? pending.parent->openChild(pending.name)
                                 : Directory::open(pending.path, Directory::FinalLink::refuse);
    if (!opened) return doubt();
    auto folder = std::make_shared<const Directory>(std::move(opened).value());
    auto listing = folder->entries();
    if (!listing) return doubt();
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
      if (type == EntryType::unknown || type == EntryType::regular) {
        auto stat = folder->statChild(entry.name);
        if (!stat) return doubt();
        type = stat->type();
        allocated = stat->allocated;
      }
      if (type == EntryType::regular && __builtin_add_overflow(part.total, allocated, &part.total)) return doubt();
      if (type == EntryType::directory) found.push_back({folder, entry.name, appendComponent(pending.path, entry.name)});
    }
    return true;
  }

  bool doubt() {
    doubt_ = true;
    return false;
  }

  const SharedSizeWalk& walk_;
  SharedFolderWalk<PendingFolder> shared_;
  std::vector<ThreadPart> parts_;
  std::atomic<std::size_t> counted_{0};
  std::atomic<bool> limitReached_{false};
  std::atomic<bool> doubt_{false};  // anything but a limit: no number at all
};

}  // namespace

std::int64_t walkAllocatedSize(const SharedSizeWalk& walk) {
  const SizeWalkOutcome outcome = Walk(walk).run();
  return outcome.cutShort ? -1 : outcome.bytes;
}

SizeWalkOutcome walkAllocatedSizeAtLeast(const SharedSizeWalk& walk) { return Walk(walk).run(); }

}  // namespace orvane
