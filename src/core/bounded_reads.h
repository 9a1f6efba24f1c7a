#pragma once

// Reads that may block in the kernel for ever (a dead network share, a hung FUSE daemon, a
// process stuck on one) each run on a thread of their own and are given up after a time
// limit: the thread is left behind, and while it still hangs, a read under the same key is
// answered "nothing" at once, so a dead share costs one thread, not one per refresh. Call it
// off the main thread: the caller still waits up to the limit for a new read.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace orvane {

template <class Value>
class BoundedReads {
 public:
  explicit BoundedReads(std::chrono::milliseconds limit) : limit_(limit), shared_(std::make_shared<Shared>()) {}

  // The value `read` returns, or nothing when it overran the limit or an earlier read under
  // `key` still hangs. `read` may outlive this object and its caller: it must own what it uses.
  std::optional<Value> operator()(const std::string& key, std::function<Value()> read) const {
    std::unique_lock lock(shared_->lock);
    if (shared_->running.contains(key)) return std::nullopt;
    auto slot = std::make_shared<std::optional<Value>>();
    shared_->running.emplace(key, slot);
    std::thread([shared = shared_, slot, key, read = std::move(read)] {
      Value value = read();
      std::lock_guard done(shared->lock);
      *slot = std::move(value);
      shared->running.erase(key);
      shared->finished.notify_all();
    }).detach();
    if (!shared_->finished.wait_for(lock, limit_, [&slot] { return slot->has_value(); })) return std::nullopt;
    return std::move(*slot);
  }

 private:
  struct Shared {
    std::mutex lock;
    std::condition_variable finished;
    std::map<std::string, std::shared_ptr<std::optional<Value>>> running;  // by key
  };

  const std::chrono::milliseconds limit_;
  std::shared_ptr<Shared> shared_;  // shared with the reading threads, which may outlive this object
};

}  // namespace orvane
