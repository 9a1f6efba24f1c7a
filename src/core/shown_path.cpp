#include "core/shown_path.h"

#include "core/utf8.h"

namespace orvane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

void appendCodePointEscape(std::string& out, char32_t value) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0x0F];
}

// Characters that change how the text around them is ordered or shown without being seen.
bool isDirectionMark(char32_t value) {
  return (value >= 0x202A && value <= 0x202E) || (value >= 0x2066 && value <= 0x2069) || value == 0x200E ||
         value == 0x200F || value == 0x061C;
}

// Qt and other text engines break a line at these, so a name holding one could split its row.
bool isLineSeparator(char32_t value) { return value == 0x2028 || value == 0x2029; }

}  // namespace

std::string shownPath(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      if (byte == '\n') out += "\\n";
      else if (byte == '\t') out += "\\t";
      else if (byte == '\r') out += "\\r";
      else if (byte == '\\') out += "\\\\";
      else if (byte < 0x20 || byte == 0x7F) appendByteEscape(out, byte);
      else out += static_cast<char>(byte);
      ++i;
      continue;
    }
    char32_t value = 0;
    const std::size_t length = decodeUtf8(bytes, i, value);
    if (length == 0) {
      appendByteEscape(out, byte);
      ++i;
      continue;
    }
    if ((value >= 0x80 && value <= 0x9F) || isDirectionMark(value) || isLineSeparator(value))
      appendCodePointEscape(out, value);
    else
      out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace orvane
