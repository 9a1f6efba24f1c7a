#pragma once

// A grant stops at mount points: otherwise a folder mounted inside a granted one (a bind mount
// of a system folder into home, say) would carry what it shows into an allowed area.

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Why an item (standardized and resolved) is beyond its grant: a folder between the granted
// root holding it and the item is a mount point that is not itself granted. Nothing when no
// such folder exists; the item's own mount is the protection rules' "whole drive".
std::optional<std::string> mountBoundaryReason(const std::string& item);

namespace sentences {
std::string mountedInsideGrant(std::string_view folder);
}  // namespace sentences

}  // namespace orvane
