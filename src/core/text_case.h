#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Lower-cases text as Unicode where it is valid UTF-8; other bytes are kept as they are.
std::string lowerCased(std::string_view text);

// True when `text` lower-cased equals `lower` (which must already be lower case).
bool equalsLowerCased(std::string_view text, std::string_view lower);

}  // namespace orvane
