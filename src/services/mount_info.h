#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One line of /proc/self/mountinfo.
struct MountEntry {
  std::string device;  // "major:minor": the same for every mount of one file system
  std::string root;    // the folder of the file system seen at the mount point ("/" for all of it)
  std::string mountPoint;
  std::string mountOptions;
  std::string fileSystemType;
  std::string source;
  std::string superOptions;

  bool isReadOnly() const;
};

// Every well-formed line, in the kernel's order; octal escapes (\040 for a space, \011,
// \012, \134) are decoded. A later mount on the same point hides the earlier one, so only
// the last entry of each mount point is kept (at its own position).
std::vector<MountEntry> parseMountInfo(std::string_view text);

}  // namespace orvane
