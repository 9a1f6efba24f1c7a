#pragma once

// Most changes of the mount table mean nothing to the models: container overlays, network
// namespaces, snap packages' loop mounts, tmpfs. Only a drive coming or going, or a mount
// that holds or lies inside a folder the models look at, asks them to read anything again.

#include <string>
#include <vector>

#include "platform/volumes.h"
#include "services/mount_info.h"

namespace orvane {

struct MountChanges {
  // A mount `externalVolumes` would ask the size of came or went.
  bool drives = false;
  // New mount points that are such a drive or concern a watched folder, in the table's order.
  std::vector<std::string> mounted;
  // A mount that was such a drive or concerned a watched folder went.
  bool unmounted = false;

  bool matter() const { return drives || !mounted.empty() || unmounted; }
};

// `folders` are the grants and build locations, stored ones included (a grant on a drive that
// is not attached is exactly what its mount must bring back).
MountChanges mountChanges(const VolumeHost& host, const std::vector<MountEntry>& before,
                          const std::vector<MountEntry>& after, const std::vector<std::string>& folders);

}  // namespace orvane
