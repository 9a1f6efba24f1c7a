#pragma once

// A walk of one tree on a few threads that share one stack of folders still to list, so that
// a single big folder keeps every thread busy. The size walk and the snapshot walk both run
// on it; what a folder's listing does is theirs.
//
// Calling rules:
// - `Folder` is the caller's record of a folder still to list: whatever its entries need
//   from it (its parent's open descriptor, its name, its path, its state).
// - `list(folder, thread, found)` lists one folder on any of the threads; `thread` (0 for the
//   calling thread, then 1, 2, ...) picks the caller's own state for that thread, which no
//   other thread touches. It adds the subfolders still to list to `found` and answers false
//   to end the whole walk; the other listings see `ended()` and stop at their next entry.
// - The first folder is listed alone: helper threads start only when it left folders to
//   share. Folders are taken from the back of the stack, so the walk stays deep and few
//   folders stay open.
// - `run` returns when every folder is listed or the walk ended; false when a listing ended it.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvane {

template <class Folder>
class SharedFolderWalk {
 public:
  template <class List>
  bool run(Folder first, std::size_t threads, List list) {
    pending_.push_back(std::move(first));
    if (auto folder = take()) listOne(*folder, 0, list);
    std::vector<std::thread> helpers;
    if (hasWork())
      for (std::size_t thread = 1; thread < threads; ++thread)
        helpers.emplace_back([this, thread, &list] { work(thread, list); });
    work(0, list);
    for (auto& helper : helpers) helper.join();
    return !ended();
  }

  // Whether a listing ended the walk; read without the lock between entries.
  bool ended() const { return ended_.load(std::memory_order_relaxed); }

  // Ends the walk from outside a listing's answer (a listing that cannot answer false itself).
  void end() {
    {
      std::lock_guard guard(lock_);
      ended_ = true;
    }
    ready_.notify_all();
  }

 private:
  template <class List>
  void work(std::size_t thread, List& list) {
    while (auto folder = take()) listOne(*folder, thread, list);
  }

  template <class List>
  void listOne(Folder& folder, std::size_t thread, List& list) {
    std::vector<Folder> found;
    if (!list(folder, thread, found)) {
      found.clear();
      end();
    }
    finish(found);
  }

  bool hasWork() {
    std::lock_guard guard(lock_);
    return !pending_.empty() && !ended_;
  }

  // The next folder, or nothing once every folder is listed or the walk ended.
  std::optional<Folder> take() {
    std::unique_lock guard(lock_);
    ready_.wait(guard, [this] { return ended_ || !pending_.empty() || listing_ == 0; });
    if (ended_ || pending_.empty()) return std::nullopt;
    Folder folder = std::move(pending_.back());
    pending_.pop_back();
    ++listing_;
    return folder;
  }

  void finish(std::vector<Folder>& found) {
    {
      std::lock_guard guard(lock_);
      --listing_;
      for (auto& folder : found) pending_.push_back(std::move(folder));
    }
    ready_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable ready_;
  std::vector<Folder> pending_;
  std::size_t listing_ = 0;
  std::atomic<bool> ended_{false};  // changed under the lock, read without it between entries
};

}  // namespace orvane
