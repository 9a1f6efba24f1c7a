/*
 * Compares two readings of the mount table as sets of mount point and device pairs. Mounts found
 * in only one reading are reported if they are drive candidates or touch one of the folders; the
 * rest are passed over.
 */
#include "services/mount_changes.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/paths.h"
#include "services/drives.h"

namespace orvane {
namespace {

// A remount of another file system at the same point is a change too.
using MountKey = std::pair<std::string, std::string>;

MountKey keyOf(const MountEntry& mount) { return {mount.mountPoint, mount.device}; }

std::set<MountKey> keysOf(const std::vector<MountEntry>& mounts) {
  std::set<MountKey> keys;
  for (const auto& mount : mounts) keys.insert(keyOf(mount));
  return keys;
}

std::set<MountKey> driveKeys(const VolumeHost& host, const std::vector<MountEntry>& mounts) {
  return keysOf(driveCandidates(host, mounts));
}

bool concernsAFolder(const std::string& mountPoint, const std::vector<std::string>& folders) {
  return std::any_of(folders.begin(), folders.end(), [&mountPoint](const std::string& folder) {
    // Both directions count: for the folder /mnt/data/build, a mount at /mnt/data holds it and one
    // at /mnt/data/build/out lies inside it.
    return isInside(mountPoint, folder) || isInside(folder, mountPoint);
  });
}

}  // namespace

MountChanges mountChanges(const VolumeHost& host, const std::vector<MountEntry>& before,
                          const std::vector<MountEntry>& after, const std::vector<std::string>& folders) {
  const std::set<MountKey> drivesBefore = driveKeys(host, before), drivesAfter = driveKeys(host, after);
  const std::set<MountKey> keysBefore = keysOf(before), keysAfter = keysOf(after);
  MountChanges changes;
  changes.drives = drivesBefore != drivesAfter;
  // If /mnt/data goes from device 8:17 to 8:33, its new pair is reported here and its old pair
  // sets `unmounted` below.
  for (const auto& mount : after)
    if (!keysBefore.contains(keyOf(mount)) &&
        (drivesAfter.contains(keyOf(mount)) || concernsAFolder(mount.mountPoint, folders)))
      changes.mounted.push_back(mount.mountPoint);
  // Looks in drivesBefore, since a drive that has gone is no longer among those of `after`.
  for (const auto& mount : before)
    if (!keysAfter.contains(keyOf(mount)) &&
        (drivesBefore.contains(keyOf(mount)) || concernsAFolder(mount.mountPoint, folders)))
      changes.unmounted = true;
  return changes;
}

}  // namespace orvane
