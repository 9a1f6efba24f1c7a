#include "platform/linux_volumes.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

bool isDeviceNumber(const std::string& device) {
  const auto colon = device.find(':');
  if (colon == 0 || colon == std::string::npos || colon + 1 == device.size()) return false;
  return std::all_of(device.begin(), device.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; }) &&
         device.find(':', colon + 1) == std::string::npos;
}

}  // namespace

LinuxVolumeHost::LinuxVolumeHost(std::string sysfs) : sysfs_(resolved(sysfs)) {}

std::string LinuxVolumeHost::mountInfo() const {
  auto text = readWholeFile("/proc/self/mountinfo");
  return text ? text.value() : std::string();
}

std::optional<VolumeCapacity> LinuxVolumeHost::capacity(const std::string& path) const {
  struct statvfs info;
  if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
  return VolumeCapacity{static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize),
                        static_cast<std::int64_t>(info.f_blocks) * static_cast<std::int64_t>(info.f_frsize),
                        std::nullopt};
}

bool LinuxVolumeHost::isRemovable(const std::string& device) const {
  // The device number leads to the device's own folder whatever its name (sdb1, mmcblk0p1,
  // nvme0n1p2, dm-3, md127), so no name is ever taken apart.
  if (!isDeviceNumber(device)) return false;
  return isRemovableBlock(resolved(sysfs_ + "/dev/block/" + device), 0);
}

bool LinuxVolumeHost::isRemovableBlock(const std::string& deviceFolder, int depth) const {
  if (depth > 8 || !isStrictlyInside(deviceFolder, sysfs_)) return false;
  // A partition carries no flag of its own: its disk, the folder above it, does.
  const std::string disk =
      existence(deviceFolder + "/partition").exists ? std::string(parentPath(deviceFolder)) : deviceFolder;
  if (auto flag = readWholeFile(disk + "/removable"); flag && flag->starts_with("1")) return true;
  // USB disks often say 0: a USB controller or port among the device's ancestors tells instead.
  for (auto component : pathComponents(std::string_view(disk).substr(sysfs_.size())))
    if (component.starts_with("usb")) return true;
  // Mapped and RAID devices (dm-N, mdN) are as removable as the devices they are built on.
  if (auto slaves = listNames(disk + "/slaves"))
    for (const auto& slave : *slaves)
      if (isRemovableBlock(resolved(sysfs_ + "/class/block/" + slave), depth + 1)) return true;
  return false;
}

}  // namespace orvane
