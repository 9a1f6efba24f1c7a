#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Percent-encodes path bytes, keeping only unreserved characters and "/".
std::string percentEncodedPath(std::string_view path);
// A file:// URI for an absolute path.
std::string fileUri(std::string_view path);

}  // namespace orvane
