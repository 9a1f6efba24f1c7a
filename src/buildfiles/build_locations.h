#pragma once

// Where the build-file search looks: the user's locations, or sensible defaults.

#include <functional>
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

// Whether a location is a folder one can look in now.
using FolderCheck = std::function<bool(const std::string& location)>;
bool isExistingFolder(const std::string& location);

// `isFolder` is asked only about granted locations.
AvailableLocations availableBuildLocations(const std::vector<std::string>& locations,
                                           const FolderCheck& isFolder = isExistingFolder);

}  // namespace orvane
