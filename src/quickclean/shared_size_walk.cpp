#include "quickclean/shared_size_walk.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/directory.h"
#include "core/granted_paths.h"

namespace orvane {
namespace {

// A folder still to list: opened through its parent's descriptor, never by path, so a link
// swapped in above it cannot lead the walk elsewhere.
struct PendingFolder {
  std::shared_ptr<const Directory> parent;  // null for the walk's first folder
  std::string name;
  std::string path;
};

class Walk {
 public:
  explicit Walk(const SharedSizeWalk& walk) : walk_(walk) {}

  std::int64_t run() {
    pending_.push_back({nullptr, {}, walk_.root.standardized});
    std::int64_t total = 0;
    GrantedPaths::Reader grants(GrantedPaths::shared());
    // The first folder alone: a helper is started only when it left folders to share.
    if (auto first = takeFolder()) total = listFolder(*first, total, grants);
    std::vector<std::thread> helpers;
    std::vector<std::int64_t> parts(walk_.threads > 1 ? walk_.threads - 1 : 0, 0);
    if (hasWork())
      for (auto& part : parts)
        helpers.emplace_back([this, &part] {
          GrantedPaths::Reader helperGrants(GrantedPaths::shared());
          part = work(0, helperGrants);
        });
    total = work(total, grants);
    for (auto& helper : helpers) helper.join();
    for (auto part : parts)
      if (__builtin_add_overflow(total, part, &total)) doubt();
    return doubtful_ ? -1 : total;
  }

 private:
  bool hasWork() {
    std::lock_guard guard(lock_);
    return !pending_.empty() && !doubtful_;
  }

  std::int64_t work(std::int64_t total, GrantedPaths::Reader& grants) {
    while (auto folder = takeFolder()) total = listFolder(*folder, total, grants);
    return total;
  }

  // The next folder, or nothing once every folder is listed or the walk is in doubt.
  std::optional<PendingFolder> takeFolder() {
    std::unique_lock guard(lock_);
    ready_.wait(guard, [this] { return doubtful_ || !pending_.empty() || listing_ == 0; });
    if (doubtful_ || pending_.empty()) return std::nullopt;
    PendingFolder folder = std::move(pending_.back());
    pending_.pop_back();
    ++listing_;
    return folder;
  }

  void finishFolder(std::vector<PendingFolder>& found) {
    {
      std::lock_guard guard(lock_);
      --listing_;
      for (auto& folder : found) pending_.push_back(std::move(folder));
    }
    ready_.notify_all();
  }

  void doubt() {
    {
      std::lock_guard guard(lock_);
      doubtful_ = true;
    }
    ready_.notify_all();
  }

  std::int64_t listFolder(const PendingFolder& pending, std::int64_t total, GrantedPaths::Reader& grants) {
    std::vector<PendingFolder> found;
    if (!measureFolder(pending, total, found, grants)) {
      found.clear();
      doubt();
    }
    finishFolder(found);
    return total;
  }

  // Adds the folder's regular files to `total` and its subfolders to `found`; false at a doubt.
  bool measureFolder(const PendingFolder& pending, std::int64_t& total, std::vector<PendingFolder>& found,
                     GrantedPaths::Reader& grants) {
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
      if (++counted_ > walk_.entryLimit || walk_.stop.stop_requested()) return false;
      if (doubtful_) return false;
      resolvedEntry.resize(base);
      if (resolvedEntry.back() != '/') resolvedEntry += '/';
      resolvedEntry += entry.name;
      if (!grants.containsResolved(resolvedEntry)) return false;
      EntryType type = entry.type;
      std::int64_t allocated = 0;
      if (type == EntryType::unknown || type == EntryType::regular) {
        auto stat = folder->statChild(entry.name);
        if (!stat) return false;
        type = stat->type();
        allocated = stat->allocated;
      }
      if (type == EntryType::regular && __builtin_add_overflow(total, allocated, &total)) return false;
      if (type == EntryType::directory) found.push_back({folder, entry.name, appendComponent(pending.path, entry.name)});
    }
    return true;
  }

  const SharedSizeWalk& walk_;
  std::atomic<std::size_t> counted_{0};
  std::mutex lock_;
  std::condition_variable ready_;
  std::vector<PendingFolder> pending_;  // taken from the back: the walk stays deep, few folders stay open
  std::size_t listing_ = 0;
  std::atomic<bool> doubtful_{false};  // changed under the lock, read without it between entries
};

}  // namespace

std::int64_t walkAllocatedSize(const SharedSizeWalk& walk) { return Walk(walk).run(); }

}  // namespace orvane
