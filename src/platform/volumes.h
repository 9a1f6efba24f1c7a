#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

struct VolumeCapacity {
  std::int64_t available = 0;
  std::int64_t total = 0;
  // Space the system would free for important work; Linux has no such figure.
  std::optional<std::int64_t> availableForImportantUsage;
};

// What the host tells about mounted file systems.
class VolumeHost {
 public:
  virtual ~VolumeHost() = default;
  // The text of the mount table (/proc/self/mountinfo); empty when it cannot be read.
  virtual std::string mountInfo() const = 0;
  // Free and total bytes of the file system holding `path`; nothing when it cannot be read.
  virtual std::optional<VolumeCapacity> capacity(const std::string& path) const = 0;
  // Whether the block device ("major:minor", as the mount table gives it) is removable media
  // or attached through USB.
  virtual bool isRemovable(const std::string& device) const = 0;
};

}  // namespace orvane
