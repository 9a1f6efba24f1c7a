/*
 * Looks for a mount point on the way from the granted root down to an item and turns the first one
 * met into the sentence the user sees.
 */
#include "safety/mount_boundary.h"

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"

namespace orvane {

namespace sentences {
std::string mountedInsideGrant(std::string_view folder) {
  return "It's on another drive or folder mounted at \u201C" + std::string(folder) +
         "\u201D, which your folder access does not reach. Grant that folder itself to review items there.";
}
}  // namespace sentences

std::optional<std::string> mountBoundaryReason(const std::string& item) {
  const std::string root = GrantedPaths::shared().rootHolding(item);
  // An empty root means no grant holds the item; a root as long as the item leaves no folder in
  // between.
  if (root.empty() || root.size() >= item.size()) return std::nullopt;
  // The deepest granted root holds the item, so no folder below it is granted.
  for (std::size_t end = item.find('/', root.size() == 1 ? 1 : root.size() + 1); end != std::string::npos;
       end = item.find('/', end + 1)) {
    // With root /home/a and item /home/a/x/y, only /home/a/x is tested.
    const std::string folder = item.substr(0, end);
    if (isVolume(folder) == true) return sentences::mountedInsideGrant(folder);
  }
  return std::nullopt;
}

}  // namespace orvane
