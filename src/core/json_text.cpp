#include "core/json_text.h"

#include "core/utf8.h"

namespace orvane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, unsigned value) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// Takes exactly four hex digits in either case; too few characters or any other character gives
// nothing.
std::optional<unsigned> readHex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

}  // namespace

// Every failing return leaves `pos` where it was, because it is set only when the closing quote is
// found.
std::optional<std::string> readJsonString(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      pos = i + 1;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        auto unit = readHex4(text, i + 1);
        if (!unit) return std::nullopt;
        // Now on the last hex digit; the loop's own step moves past it.
        i += 4;
        char32_t value = *unit;
        // This range must be tested before the lone-surrogate case below, which would turn these
        // bytes into U+FFFD.
        if (value >= 0xDC80 && value <= 0xDCFF) {
          out += static_cast<char>(value - 0xDC00);  // a byte that was not valid UTF-8
          break;
        }
        if (value >= 0xD800 && value <= 0xDBFF && i + 6 < text.size() && text[i + 1] == '\\' && text[i + 2] == 'u') {
          auto low = readHex4(text, i + 3);
          if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
          }
        }
        // A surrogate left without its partner has no character of its own, so U+FFFD takes its
        // place.
        appendUtf8(out, value >= 0xD800 && value <= 0xDFFF ? U'\uFFFD' : value);
        break;
      }
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string jsonString(std::string_view bytes, bool escapeSlash) {
  std::string out;
  out.reserve(bytes.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      char32_t ignored;
      std::size_t length = decodeUtf8(bytes, i, ignored);
      if (length == 0) {
        // Only this one byte is escaped; decoding starts again at the next, so valid text after it
        // stays as written.
        appendUnicodeEscape(out, 0xDC00 + c);
        ++i;
      } else {
        out.append(bytes.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '/': out += escapeSlash ? "\\/" : "/"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) appendUnicodeEscape(out, c);
        else out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
  return out;
}

}  // namespace orvane
