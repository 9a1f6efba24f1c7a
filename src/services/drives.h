#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/volumes.h"
#include "services/mount_info.h"

namespace orvane {

inline constexpr std::int64_t kSmallestExternalDrive = 8'000'000'000;

// Free and total space of the file system holding `path`; both 0 when they cannot be read.
DiskInfo capacityOf(const VolumeHost& host, const std::string& path);

// Whether a mount could be one of the attached drives (everything asked but its size, and
// nothing that could block): shown, local, writable, under /media, /run/media or /mnt or on
// removable media.
bool mayBeExternalDrive(const VolumeHost& host, const MountEntry& mount);

// The mounts `externalVolumes` asks the size of: one per file system, at the mount point a user
// would pick, never the home folder's file system; in the table's order.
std::vector<MountEntry> driveCandidates(const VolumeHost& host, const std::vector<MountEntry>& mounts);

// Attached drives the user can clean, one per file system: not the root file system, not internal, local,
// writable and at least 8,000,000,000 bytes; in the mount table's order.
std::vector<std::string> externalVolumes(const VolumeHost& host);

// "This Computer": the home folder's drive, with the given capacity.
Drive computerDrive(DiskInfo info);

// "This Computer" (the home folder's drive) first, then one drive per external volume.
std::vector<Drive> currentDrives(const VolumeHost& host);

// Bytes in use on a drive, or -1 when its capacity could not be read.
inline std::int64_t usedSpace(const DiskInfo& info) { return info.total > 0 ? info.total - info.free : -1; }

// "250 GB", "42.3 GB", "1234 GB".
std::string gigabytesText(std::int64_t bytes);

}  // namespace orvane
