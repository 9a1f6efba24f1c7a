#pragma once

#include "platform/volumes.h"

namespace orvane {

// /proc/self/mountinfo, statvfs and /sys/block/*/removable.
class LinuxVolumeHost final : public VolumeHost {
 public:
  std::string mountInfo() const override;
  std::optional<VolumeCapacity> capacity(const std::string& path) const override;
  bool isRemovable(const std::string& source) const override;
};

}  // namespace orvane
