#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/volumes.h"

namespace orvane::test {

// A mount table and capacities given by the test; remembers which paths were asked about.
// Capacities are asked from any thread (the window asks off the main thread).
class FakeVolumes final : public VolumeHost {
 public:
  std::string table;
  std::map<std::string, VolumeCapacity> capacities;
  std::set<std::string> removable;  // devices, "major:minor"
  mutable std::vector<std::string> asked;  // read once the askers are done
  mutable std::atomic<int> tableReads = 0;  // how often the mount table was read
  mutable std::mutex lock;

  // For a capacity given while the code under test runs.
  void setCapacity(const std::string& path, VolumeCapacity capacity) {
    std::lock_guard hold(lock);
    capacities[path] = capacity;
  }

  std::string mountInfo() const override {
    ++tableReads;
    return table;
  }
  std::optional<VolumeCapacity> capacity(const std::string& path) const override {
    std::lock_guard hold(lock);
    asked.push_back(path);
    auto found = capacities.find(path);
    if (found == capacities.end()) return std::nullopt;
    return found->second;
  }
  bool isRemovable(const std::string& device) const override { return removable.contains(device); }
};

}  // namespace orvane::test
