#pragma once

#include <condition_variable>
#include <mutex>
#include <set>

#include "support/fake_volumes.h"

namespace orvane::test {

// Fake volumes whose capacity reads of `blocked` paths hang, as on a dead share, until
// `release()`. Counts every capacity read it is asked for.
class BlockingVolumes final : public VolumeHost {
 public:
  explicit BlockingVolumes(const FakeVolumes& volumes, std::set<std::string> blocked)
      : volumes_(volumes), blocked_(std::move(blocked)) {}
  ~BlockingVolumes() override { release(); }

  std::string mountInfo() const override { return volumes_.mountInfo(); }
  std::optional<VolumeCapacity> capacity(const std::string& path) const override {
    std::unique_lock lock(lock_);
    ++reads_;
    if (blocked_.contains(path)) {
      ++hanging_;
      released_.wait(lock, [this] { return open_; });
      --hanging_;
      released_.notify_all();
    }
    auto found = volumes_.capacities.find(path);
    return found == volumes_.capacities.end() ? std::nullopt : std::optional(found->second);
  }
  bool isRemovable(const std::string& device) const override { return volumes_.isRemovable(device); }

  void release() {
    std::unique_lock lock(lock_);
    open_ = true;
    released_.notify_all();
    // The reads left behind leave this object before it may go.
    released_.wait(lock, [this] { return hanging_ == 0; });
  }
  int reads() const {
    std::lock_guard lock(lock_);
    return reads_;
  }

 private:
  const FakeVolumes& volumes_;
  const std::set<std::string> blocked_;
  mutable std::mutex lock_;
  mutable std::condition_variable released_;
  mutable int reads_ = 0;
  mutable int hanging_ = 0;
  bool open_ = false;
};

}  // namespace orvane::test
