#pragma once

#include <string>
#include <string_view>

namespace orvane {

// A JSON string literal (with its quotes) for text that may hold any bytes. Valid UTF-8 is
// written as it is; every byte that is not part of valid UTF-8 is written as the escape
// \udcXX (the surrogate-escape convention), so the exact bytes can be recovered. With
// `escapeSlash`, "/" is written as "\/".
std::string jsonString(std::string_view bytes, bool escapeSlash = false);

}  // namespace orvane
