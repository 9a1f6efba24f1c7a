#pragma once

// Where the build-file search looks: the user's locations, or sensible defaults.

#include <string>
#include <vector>

#include "platform/volumes.h"

namespace orvane {

// Attached drives inside a granted root, the granted roots other than the home folder, then
// the usual project folders of the home folder that exist and are granted; no path twice.
std::vector<std::string> defaultBuildLocations(const VolumeHost& volumes);

struct AvailableLocations {
  std::vector<std::string> available;  // granted existing folders, in order
  std::vector<std::string> issues;     // one per location left out
};

AvailableLocations availableBuildLocations(const std::vector<std::string>& locations);

}  // namespace orvane
