#pragma once

// `statvfs` of a dead network share or a hung FUSE daemon blocks in the kernel for ever. Each
// capacity read is therefore bounded (see core/bounded_reads.h): one that overran, or whose
// path still hangs, is answered "cannot be read". Call it off the main thread.

#include <chrono>

#include "core/bounded_reads.h"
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
  const VolumeHost& host_;
  BoundedReads<std::optional<VolumeCapacity>> reads_;
};

}  // namespace orvane
