#pragma once

// `statvfs` of a dead network share or a hung FUSE daemon blocks in the kernel for ever. Each
// capacity read therefore runs on a thread of its own and is given up after a time limit: the
// thread is left behind, and while it still hangs its path is answered "cannot be read" at
// once, so a dead share costs one thread, not one per refresh. Call it off the main thread:
// the caller still waits up to the limit for a new read.

#include <chrono>
#include <memory>

#include "platform/volumes.h"

namespace orvane {

class BoundedVolumeHost final : public VolumeHost {
 public:
  static constexpr std::chrono::milliseconds kLimit{2000};

  // `host` must outlive every read, those left behind included (the program's own host does).
  explicit BoundedVolumeHost(const VolumeHost& host, std::chrono::milliseconds limit = kLimit);
  ~BoundedVolumeHost() override;

  std::string mountInfo() const override { return host_.mountInfo(); }
  std::optional<VolumeCapacity> capacity(const std::string& path) const override;
  bool isRemovable(const std::string& device) const override { return host_.isRemovable(device); }

 private:
  struct Reads;

  const VolumeHost& host_;
  const std::chrono::milliseconds limit_;
  std::shared_ptr<Reads> reads_;  // shared with the reading threads, which may outlive this object
};

}  // namespace orvane
