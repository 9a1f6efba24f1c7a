#pragma once

#include <string>
#include <string_view>

namespace orvane::cli {

// A path as one printable line: control bytes are shown as escapes so a name holding a
// newline cannot split or forge output lines.
std::string displayPath(std::string_view path);

}  // namespace orvane::cli
