// The text/uri-list parser, fed whatever another program drops on the window. Every path it
// gives is absolute and holds no NUL, and reads back as the same bytes once written as a file
// URI again; a refused line is counted, never turned into a guessed path.

#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "platform/file_uri.h"

using namespace orvane;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view payload = fuzz::bytesOf(data, size);
  const UriListPaths list = pathsFromUriList(payload);
  const auto lines = static_cast<std::size_t>(std::count(payload.begin(), payload.end(), '\n')) + 1;
  require(list.paths.size() + list.refused <= lines, "each line gives one path or one refusal at most");

  for (const std::string& path : list.paths) {
    require(path.starts_with('/'), "a dropped path is absolute");
    require(path.find('\0') == std::string::npos, "a dropped path holds no NUL");
    require(pathFromFileUri(fileUri(path)) == path, "a dropped path written as a URI reads back the same");
    const UriListPaths again = pathsFromUriList("# again\r\n" + fileUri(path) + "\r\n");
    require(again.paths.size() == 1 && again.paths[0] == path && again.refused == 0,
            "a dropped path sent again as a uri-list reads back the same");
  }

  if (auto decoded = percentDecoded(payload))
    require(percentDecoded(percentEncodedPath(*decoded)) == decoded, "percent-encoding reads back the same bytes");
  return 0;
}
