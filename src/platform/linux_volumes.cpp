#include "platform/linux_volumes.h"

#include <sys/statvfs.h>

#include <cctype>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {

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

bool LinuxVolumeHost::isRemovable(const std::string& source) const {
  if (!source.starts_with("/dev/")) return false;
  // /dev/sdb1 → sdb: the whole disk carries the flag.
  std::string disk(lastComponent(source));
  while (!disk.empty() && std::isdigit(static_cast<unsigned char>(disk.back()))) disk.pop_back();
  if (disk.ends_with("p") && disk.starts_with("nvme")) disk.pop_back();
  auto flag = readWholeFile("/sys/block/" + disk + "/removable");
  return flag && flag->starts_with("1");
}

}  // namespace orvane
