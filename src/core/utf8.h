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

// Writes the UTF-8 form of a code point; its length.
std::size_t encodeUtf8(char32_t value, char (&out)[4]);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t value);

// Bytes as UTF-16 text where they are UTF-8; every other byte becomes the lone surrogate
// U+DC00 + byte (the surrogate-escape convention). bytesOfEscapedUtf16 gives the bytes back.
std::u16string utf16WithEscapedBytes(std::string_view bytes);
std::string bytesOfEscapedUtf16(std::u16string_view text);

}  // namespace orvane
