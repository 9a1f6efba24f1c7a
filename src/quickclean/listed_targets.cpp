/*
 * Picks the catalogue rows to show, probing the disk through mayExist only for Library-only
 * categories.
 */
#include "quickclean/listed_targets.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "quickclean/target_catalogue.h"

namespace orvane {
namespace {

// The slash keeps a sibling such as "Library2/x" from matching.
bool isUnderLibrary(std::string_view relative) { return relative == "Library" || relative.starts_with("Library/"); }

bool mayExist(const std::string& location) {
  if (!GrantedPaths::shared().contains(location)) return false;
  auto stat = statPath(location);
  // An error other than a missing file counts as present, so the category stays listed.
  return stat || !stat.error().isNoSuchFile();
}

}  // namespace

bool isLibraryOnly(const Target& target) {
  // all_of is true for an empty list; the first test keeps a category without paths from counting
  // as Library-only.
  return !target.paths.empty() && std::all_of(target.paths.begin(), target.paths.end(), isUnderLibrary);
}

bool isListedHere(const Target& target) {
  if (!isLibraryOnly(target)) return true;
  const auto locations = TargetCatalogue::locations(target);
  return std::any_of(locations.begin(), locations.end(), mayExist);
}

std::vector<Target> listedTargets(bool all) {
  std::vector<Target> listed;
  for (const Target& target : TargetCatalogue::all())
    if (all || isListedHere(target)) listed.push_back(target);
  return listed;
}

}  // namespace orvane
