/*
 * Draws up the list of folders to search for build output and sorts a given list into folders that
 * can be searched now and an issue text for each of the rest. The grants in GrantedPaths decide
 * first in both functions, and a folder check comes second. Neither function keeps state, so a
 * changed grant or a newly attached drive counts from the next call.
 */
#include "buildfiles/build_locations.h"

#include <algorithm>

#include "buildfiles/scan_results.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "services/drives.h"

namespace orvane {
namespace {

constexpr const char* kProjectFolders[] = {
    "Projects",         "Developer", "Documents/GitHub", "Documents/Projects", "Desktop",
    "Library/Developer/Xcode/Archives",
};

// Compares the text as it stands, so two spellings of one folder count as two entries.
void addOnce(std::vector<std::string>& list, std::string location) {
  if (std::find(list.begin(), list.end(), location) == list.end()) list.push_back(std::move(location));
}

}  // namespace

std::vector<std::string> defaultBuildLocations(const VolumeHost& volumes) {
  const GrantedPaths& granted = GrantedPaths::shared();
  std::vector<std::string> locations;
  for (auto& volume : externalVolumes(volumes))
    if (granted.contains(volume)) locations.push_back(std::move(volume));
  // Grants are kept resolved, so the home folder is compared in that form.
  for (auto& root : granted.paths())
    if (root != homePath()) addOnce(locations, std::move(root));
  for (const char* relative : kProjectFolders) {
    std::string folder = appendComponent(homePath(), relative);
    // The grant is asked first, so the disk is not touched for a folder outside the grants.
    if (granted.contains(folder) && existence(folder).isDirectory) addOnce(locations, std::move(folder));
  }
  return locations;
}

bool isExistingFolder(const std::string& location) { return existence(location).isDirectory; }

AvailableLocations availableBuildLocations(const std::vector<std::string>& locations, const FolderCheck& isFolder) {
  AvailableLocations result;
  for (const auto& location : locations) {
    if (GrantedPaths::shared().contains(location) && isFolder(location))
      result.available.push_back(location);
    else
      result.issues.push_back(sentences::unavailableLocation(location));
  }
  return result;
}

}  // namespace orvane
