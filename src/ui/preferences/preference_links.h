#pragma once

// Where the Preferences links lead. The store page and the support address are settings of
// the build.

#include <string>

namespace orvane {

// The store's write-a-review page: the listing with action=write-review added to its query.
std::string reviewUrl(const std::string& listing);
std::string supportUrl(const std::string& address);
// A new e-mail holding the listing, for sharing it (the desktop has no share sheet).
std::string shareByEmailUrl(const std::string& listing);

}  // namespace orvane
