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

  std::int64_t run() {
    bool whole = shared_.run(PendingFolder{nullptr, {}, walk_.root.standardized}, parts_.size(),
                             [this](const PendingFolder& folder, std::size_t thread, std::vector<PendingFolder>& found) {
                               return measureFolder(folder, parts_[thread], found);
                             });
    std::int64_t total = 0;
    for (const auto& part : parts_)
      if (__builtin_add_overflow(total, part.total, &total)) whole = false;
    return whole ? total : -1;
  }

 private:
  // Adds the folder's regular files to the thread's total and its subfolders to `found`;
  // false at a doubt.
  bool measureFolder(const PendingFolder& pending, ThreadPart& part, std::vector<PendingFolder>& found) {
    auto opened = pending.parent ? pending.parent->openChild(pending.name)
                                 : Directory::open(pending.path, Directory::FinalLink::refuse);
    if (!opened) return false;
    auto folder = std::make_shared<const Directory>(std::move(opened).value());
    auto listing = folder->entries();
    if (!listing) return false;
    // Links are never followed, so an entry's real path is the root's real path plus the rest.
    std::string resolvedEntry = walk_.root.resolved;
    resolvedEntry.append(pending.path, walk_.root.standardized.size(), std::string::npos);
    const std::size_t base = resolvedEntry.size();
    for (const DirEntry& entry : listing.value()) {
      if (++counted_ > walk_.entryLimit || walk_.stop.stop_requested() || shared_.ended()) return false;
      resolvedEntry.resize(base);
      if (resolvedEntry.back() != '/') resolvedEntry += '/';
      resolvedEntry += entry.name;
      if (!part.grants.containsResolved(resolvedEntry)) return false;
      EntryType type = entry.type;
      std::int64_t allocated = 0;
      if (type == EntryType::unknown || type == EntryType::regular) {
        auto stat = folder->statChild(entry.name);
        if (!stat) return false;
        type = stat->type();
        allocated = stat->allocated;
      }
      if (type == EntryType::regular && __builtin_add_overflow(part.total, allocated, &part.total)) return false;
      if (type == EntryType::directory) found.push_back({folder, entry.name, appendComponent(pending.path, entry.name)});
    }
    return true;
  }

  const SharedSizeWalk& walk_;
  SharedFolderWalk<PendingFolder> shared_;
  std::vector<ThreadPart> parts_;
  std::atomic<std::size_t> counted_{0};
};

}  // namespace

std::int64_t walkAllocatedSize(const SharedSizeWalk& walk) { return Walk(walk).run(); }

}  // namespace orvane
