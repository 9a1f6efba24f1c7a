#include "services/drives.h"

#include <array>
#include <cstdio>

#include "core/locations.h"
#include "core/paths.h"
#include "services/mount_info.h"

namespace orvane {
namespace {

constexpr std::array<std::string_view, 13> kNetworkTypes{
    "nfs", "nfs4", "cifs", "smb3", "smb2", "smbfs", "ceph", "9p", "afs", "fuse.sshfs", "fuse.rclone", "fuse.gvfsd-fuse",
    "davfs"};

// Pseudo and system file systems: never shown as drives.
constexpr std::array<std::string_view, 24> kHiddenTypes{
    "proc",     "sysfs",      "devtmpfs", "devpts",     "tmpfs",      "cgroup",     "cgroup2",    "securityfs",
    "pstore",   "debugfs",    "tracefs",  "mqueue",     "hugetlbfs",  "configfs",   "fusectl",    "binfmt_misc",
    "autofs",   "bpf",        "efivarfs", "nsfs",       "ramfs",      "rpc_pipefs", "selinuxfs",  "squashfs"};

// Where Linux mounts the drives a user attaches.
constexpr std::array<std::string_view, 3> kUserMountFolders{"/media", "/run/media", "/mnt"};

template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& set) {
  for (auto candidate : set)
    if (text == candidate) return true;
  return false;
}

bool isUnderUserMountFolder(const std::string& mountPoint) {
  for (auto folder : kUserMountFolders)
    if (isStrictlyInside(mountPoint, folder)) return true;
  return false;
}

}  // namespace

DiskInfo capacityOf(const VolumeHost& host, const std::string& path) {
  auto capacity = host.capacity(path);
  if (!capacity) return DiskInfo{0, 0};
  const std::int64_t important = capacity->availableForImportantUsage.value_or(0);
  return DiskInfo{important != 0 ? important : capacity->available, capacity->total};
}

std::vector<std::string> externalVolumes(const VolumeHost& host) {
  std::vector<std::string> volumes;
  for (const auto& mount : parseMountInfo(host.mountInfo())) {
    if (isOneOf(mount.fileSystemType, kHiddenTypes)) continue;
    if (mount.mountPoint == "/") continue;
    const bool internal = !isUnderUserMountFolder(mount.mountPoint) && !host.isRemovable(mount.source);
    if (internal) continue;
    // Locality is decided from the type before anything asks a possibly dead network mount.
    if (isOneOf(mount.fileSystemType, kNetworkTypes)) continue;
    if (mount.isReadOnly()) continue;
    auto capacity = host.capacity(mount.mountPoint);
    if (!capacity || capacity->total < kSmallestExternalDrive) continue;
    volumes.push_back(mount.mountPoint);
  }
  return volumes;
}

std::vector<Drive> currentDrives(const VolumeHost& host) {
  std::vector<Drive> drives{Drive{"This Mac", homeFolder(), capacityOf(host, processHome()), true}};
  for (const auto& volume : externalVolumes(host))
    drives.push_back(Drive{std::string(lastComponent(volume)), volume, capacityOf(host, volume), false});
  return drives;
}

std::string gigabytesText(std::int64_t bytes) {
  const double gigabytes = static_cast<double>(bytes) / 1'000'000'000.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, gigabytes >= 100 ? "%.0f GB" : "%.1f GB", gigabytes);
  return buffer;
}

}  // namespace orvane
