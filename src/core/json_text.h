#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// A JSON string literal (with its quotes) for text that may hold any bytes. Valid UTF-8 is
// written as it is; every byte that is not part of valid UTF-8 is written as the escape
// \udcXX (the surrogate-escape convention), so the exact bytes can be recovered. With
// `escapeSlash`, "/" is written as "\/".
std::string jsonString(std::string_view bytes, bool escapeSlash = false);

// Reads the JSON string literal starting at `pos` (its opening quote) and moves `pos` past its
// closing quote. The \udcXX escapes written above give back their bytes. Nothing when the
// text there is not a string literal.
std::optional<std::string> readJsonString(std::string_view text, std::size_t& pos);

}  // namespace orvane
