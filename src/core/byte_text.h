#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// The one text form of a byte count: decimal units in the file-size style
// ("Zero KB", "1 byte", "999 bytes", "1 KB", "1.5 MB", "1.23 GB"); "…" when negative.
std::string byteText(std::int64_t bytes);

}  // namespace orvane
