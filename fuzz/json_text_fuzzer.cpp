// JSON text of file names: any bytes written as a JSON string are valid UTF-8 with no raw
// control character and read back as exactly those bytes; any string literal read gives bytes
// that survive the same trip.

#include <string>

#include "core/json_text.h"
#include "core/utf8.h"
#include "fuzz_support.h"

using namespace orvane;
using fuzz::require;

namespace {

void requireRoundTrip(std::string_view bytes) {
  for (bool escapeSlash : {false, true}) {
    const std::string written = jsonString(bytes, escapeSlash);
    require(isValidUtf8(written), "JSON text is valid UTF-8");
    for (char c : written) require(static_cast<unsigned char>(c) >= 0x20, "JSON text holds no raw control character");
    std::size_t pos = 0;
    require(readJsonString(written, pos) == std::string(bytes), "JSON text reads back as the same bytes");
    require(pos == written.size(), "reading stops after the closing quote");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::bytesOf(data, size);
  requireRoundTrip(input);
  std::size_t pos = 0;
  if (auto read = readJsonString(input, pos)) {
    require(pos <= input.size() && input[pos - 1] == '"', "reading stops after a closing quote");
    requireRoundTrip(*read);
  }
  return 0;
}
