/*
 * Puts a time limit on another host's capacity reads.
 */
#include "services/bounded_volumes.h"

namespace orvane {

BoundedVolumeHost::BoundedVolumeHost(const VolumeHost& host, std::chrono::milliseconds limit)
    : host_(host), reads_(limit) {}

BoundedVolumeHost::~BoundedVolumeHost() = default;

std::optional<VolumeCapacity> BoundedVolumeHost::capacity(const std::string& path) const {
  // The path is copied because a read left behind can outlive the caller's string.
  return reads_(path, [path, &host = host_] { return host.capacity(path); }).value_or(std::nullopt);
}

}  // namespace orvane
