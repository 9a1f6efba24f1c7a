#pragma once

#include <string_view>

namespace orvane {

// A folder presented as one document: its extension is one of the bundle extensions.
bool isPackageName(std::string_view name);

}  // namespace orvane
