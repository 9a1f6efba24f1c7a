/*
 * Writes newlines, tabs, backslashes and other control bytes of a path as escapes; byte 0x1B, for
 * one, becomes \x1b from its two hex digits.
 */
#include "cli/display_text.h"

namespace orvane::cli {

std::string displayPath(std::string_view path) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(path.size());
  // Unsigned, so UTF-8 bytes from 0x80 up are not mistaken for control bytes below 0x20.
  for (unsigned char c : path) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    } else out += static_cast<char>(c);
  }
  return out;
}

}  // namespace orvane::cli
