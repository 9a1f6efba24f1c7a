#include "services/drives.h"

#include <algorithm>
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

bool mayBeExternalDrive(const VolumeHost& host, const MountEntry& mount) {
  if (isOneOf(mount.fileSystemType, kHiddenTypes)) return false;
  if (mount.mountPoint == "/") return false;
  // Locality is decided from the type before anything asks a possibly dead network mount.
  // FUSE file systems other than block-backed ones (fuseblk) are network or virtual.
  if (isOneOf(mount.fileSystemType, kNetworkTypes) || mount.fileSystemType.starts_with("fuse.")) return false;
  if (mount.isReadOnly()) return false;
  return isUnderUserMountFolder(mount.mountPoint) || host.isRemovable(mount.device);
}

namespace {

// The mount a user would pick for a file system mounted several times (bind mounts,
// subvolumes): one under the drive folders, then the whole file system, then the shortest.
bool preferred(const MountEntry& a, const MountEntry& b) {
  const bool aUser = isUnderUserMountFolder(a.mountPoint), bUser = isUnderUserMountFolder(b.mountPoint);
  if (aUser != bUser) return aUser;
  if ((a.root == "/") != (b.root == "/")) return a.root == "/";
  return a.mountPoint.size() < b.mountPoint.size();
}

// The device of the file system holding `path`: the mount with the longest matching point.
std::string deviceHolding(const std::vector<MountEntry>& mounts, const std::string& path) {
  const MountEntry* holder = nullptr;
  for (const auto& mount : mounts)
    if (isInside(path, mount.mountPoint) && (!holder || mount.mountPoint.size() > holder->mountPoint.size()))
      holder = &mount;
  return holder ? holder->device : std::string();
}

}  // namespace

std::vector<MountEntry> driveCandidates(const VolumeHost& host, const std::vector<MountEntry>& mounts) {
  // The home folder's file system is listed first already, under its own name.
  const std::string homeDevice = deviceHolding(mounts, processHome());
  std::vector<const MountEntry*> chosen;  // one per file system, at its first place in the table
  for (const auto& mount : mounts) {
    if (!mayBeExternalDrive(host, mount) || (!homeDevice.empty() && mount.device == homeDevice)) continue;
    auto same = std::find_if(chosen.begin(), chosen.end(), [&](const MountEntry* m) { return m->device == mount.device; });
    if (same == chosen.end()) chosen.push_back(&mount);
    else if (preferred(mount, **same)) *same = &mount;
  }
  std::vector<MountEntry> candidates;
  for (const MountEntry* mount : chosen) candidates.push_back(*mount);
  return candidates;
}

std::vector<std::string> externalVolumes(const VolumeHost& host) {
  std::vector<std::string> volumes;
  for (const auto& mount : driveCandidates(host, parseMountInfo(host.mountInfo()))) {
    auto capacity = host.capacity(mount.mountPoint);
    if (!capacity || capacity->total < kSmallestExternalDrive) continue;
    volumes.push_back(mount.mountPoint);
  }
  return volumes;
}

Drive computerDrive(DiskInfo info) { return Drive{"This Computer", homeFolder(), info, true}; }

std::vector<Drive> currentDrives(const VolumeHost& host) {
  std::vector<Drive> drives{computerDrive(capacityOf(host, processHome()))};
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
