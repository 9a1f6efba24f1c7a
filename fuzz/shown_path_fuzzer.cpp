// How a name is shown to a person: for any bytes, the text is valid UTF-8 with no control
// character and no text-direction mark, and reading its escapes back gives the original bytes,
// so two different names never show alike.

#include <optional>
#include <string>

#include "core/shown_path.h"
#include "core/utf8.h"
#include "fuzz_support.h"

using namespace orvane;
using fuzz::require;

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool isDirectionMark(char32_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::optional<unsigned> hexAt(std::string_view text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// The bytes a shown text stands for, read independently of the code that wrote it.
std::optional<std::string> bytesShownBy(std::string_view shown) {
  std::string bytes;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      bytes += shown[i];
      continue;
    }
    if (++i == shown.size()) return std::nullopt;
    switch (shown[i]) {
      case '\\': bytes += '\\'; break;
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      case 'r': bytes += '\r'; break;
      case 'x': {
        auto byte = hexAt(shown, i + 1, 2);
        if (!byte) return std::nullopt;
        bytes += static_cast<char>(*byte);
        i += 2;
        break;
      }
      case 'u': {
        auto value = hexAt(shown, i + 1, 4);
        if (!value) return std::nullopt;
        appendUtf8(bytes, *value);
        i += 4;
        break;
      }
      default: return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const std::string shown = shownPath(bytes);
  require(isValidUtf8(shown), "a shown name is valid UTF-8");
  for (std::size_t i = 0; i < shown.size();) {
    char32_t c = static_cast<unsigned char>(shown[i]);
    std::size_t length = 1;
    if (c >= 0x80) length = decodeUtf8(shown, i, c);
    require(length > 0, "a shown name decodes");
    require(!isControl(c), "a shown name holds no control character");
    require(!isDirectionMark(c), "a shown name holds no text-direction mark");
    require(c != 0x2028 && c != 0x2029, "a shown name holds no line or paragraph separator");
    i += length;
  }
  require(bytesShownBy(shown) == std::string(bytes), "a shown name stands for exactly one name");
  return 0;
}
