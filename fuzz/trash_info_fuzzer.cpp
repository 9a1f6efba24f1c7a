// The .trashinfo reader, fed any record a file manager or trash tool may have left in a Trash
// (the home trash's absolute paths, and paths relative to a drive's top folder). The place it
// reads is absolute, holds no NUL, and written into a record again reads back the same.

#include <string>

#include "core/paths.h"
#include "fuzz_support.h"
#include "platform/trash_record.h"

using namespace orvane;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::bytesOf(data, size);
  for (std::string_view top : {std::string_view(), std::string_view("/media/ann/Stick")}) {
    const auto info = parseTrashInfo(text, top);
    if (!info) continue;
    const std::string& place = info->originalPath;
    require(place.starts_with('/'), "the place an item came from is absolute");
    require(place.find('\0') == std::string::npos, "the place an item came from holds no NUL");
    // The program writes a path relative to the top folder only for a standardized item below it.
    const bool below = standardized(place) == place && isStrictlyInside(place, top);
    const std::string_view writtenTop = below ? top : std::string_view();
    const auto again = parseTrashInfo(trashInfoText(place, writtenTop, WallTime()), writtenTop);
    require(again && again->originalPath == place, "the place written into a record again reads back the same");
  }
  return 0;
}
