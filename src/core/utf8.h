#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// Decodes the UTF-8 sequence starting at `i` (whose lead byte is 0x80 or above). Returns its
// length, or 0 when it is not valid UTF-8 (overlong forms, surrogates and values above
// U+10FFFF are not).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& out);

bool isValidUtf8(std::string_view text);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t value);

}  // namespace orvane
