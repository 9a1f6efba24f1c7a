/*
 * Converts between UTF-8 bytes, code points and UTF-16. decodeUtf8 holds the validity rules that
 * the other readers rely on, and encodeUtf8 is its counterpart for writing. The last two functions
 * carry arbitrary bytes through UTF-16 and back by turning each undecodable byte into a lone
 * surrogate.
 */
#include "core/utf8.h"

namespace orvane {

// `i` must lie inside `text`, as the lead byte is read before any length check. `out` is written
// only on success.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& out) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms,
  // and 0xF5 and up would pass U+10FFFF.
  std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // Keeps the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. For E2 82 AC that
  // is 2, then 0x82, then 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length and catches overlong forms the lead byte does not reveal: E0 80
  // 80 decodes to 0, below the 0x800 that three bytes must reach.
  if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return length;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t ignored;
    const std::size_t length = decodeUtf8(text, i, ignored);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The value is not checked, so callers must pass a real code point. Only the returned number of
// bytes is set, with no terminator.
std::size_t encodeUtf8(char32_t value, char (&out)[4]) {
  auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (value < 0x80) {
    out[0] = byte(value);
    return 1;
  }
  if (value < 0x800) {
    out[0] = byte(0xC0 | (value >> 6));
    out[1] = byte(0x80 | (value & 0x3F));
    return 2;
  }
  if (value < 0x10000) {
    out[0] = byte(0xE0 | (value >> 12));
    out[1] = byte(0x80 | ((value >> 6) & 0x3F));
    out[2] = byte(0x80 | (value & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | (value >> 18));
  out[1] = byte(0x80 | ((value >> 12) & 0x3F));
  out[2] = byte(0x80 | ((value >> 6) & 0x3F));
  out[3] = byte(0x80 | (value & 0x3F));
  return 4;
}

void appendUtf8(std::string& out, char32_t value) {
  char bytes[4];
  out.append(bytes, encodeUtf8(value, bytes));
}

std::u16string utf16WithEscapedBytes(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    char32_t value = byte;
    std::size_t length = byte < 0x80 ? 1 : decodeUtf8(bytes, i, value);
    if (length == 0) {
      // Only this one byte is consumed, so decoding resumes at the very next. 0xFF becomes U+DCFF;
      // as ASCII never gets here, escapes span U+DC80 to U+DCFF.
      value = 0xDC00 + byte;
      length = 1;
    }
    if (value >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give D83D, the lower ten bits 0x200
      // give DE00.
      out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(value);
    }
    i += length;
  }
  return out;
}

std::string bytesOfEscapedUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Pairs must be tested before escapes, because a real low half can look like one: U+10080 is
    // D800 DC80. utf16WithEscapedBytes never writes a lone high surrogate, so its escapes are not
    // taken for a low half.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xDC80 && unit < 0xDD00) {
      out += static_cast<char>(unit - 0xDC00);
    } else if (unit >= 0xD800 && unit < 0xE000) {
      appendUtf8(out, 0xFFFD);  // a lone surrogate no byte was escaped to
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace orvane
