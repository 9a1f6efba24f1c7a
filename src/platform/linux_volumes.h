#pragma once

#include <string>

#include "platform/volumes.h"

namespace orvane {

// /proc/self/mountinfo, statvfs and sysfs (the block devices' `removable` flags and the bus
// they hang on). `sysfs` is where sysfs is mounted, another folder in tests.
class LinuxVolumeHost final : public VolumeHost {
 public:
  explicit LinuxVolumeHost(std::string sysfs = "/sys");

  std::string mountInfo() const override;
  std::optional<VolumeCapacity> capacity(const std::string& path) const override;
  bool isRemovable(const std::string& device) const override;

 private:
  bool isRemovableBlock(const std::string& deviceFolder, int depth) const;

  std::string sysfs_;
};

}  // namespace orvane
