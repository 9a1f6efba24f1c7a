#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Percent-encodes path bytes, keeping only unreserved characters and "/".
std::string percentEncodedPath(std::string_view path);
// The bytes of a percent-encoded text; nothing when a "%" is not followed by two hex digits.
std::optional<std::string> percentDecoded(std::string_view text);
// A file:// URI for an absolute path.
std::string fileUri(std::string_view path);

// The exact path bytes a local file URI names: file:///p, file://localhost/p or file:/p.
// Nothing for another scheme or host, a relative path, a query or fragment, a control
// character, %00, or a % not followed by two hex digits.
std::optional<std::string> pathFromFileUri(std::string_view uri);

struct UriListPaths {
  std::vector<std::string> paths;
  std::size_t refused = 0;  // URIs that named no local file
};

// The paths of a text/uri-list payload (lines of URIs; "#" starts a comment line).
UriListPaths pathsFromUriList(std::string_view payload);

}  // namespace orvane
