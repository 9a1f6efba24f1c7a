#pragma once

// A size as the list rows show it: "Measuring…" until it is known, "Incomplete" for a
// measurement that could not be finished (a negative size), else the size itself.

#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

std::string rowSizeText(std::optional<std::int64_t> size);

}  // namespace orvane
