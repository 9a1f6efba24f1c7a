#pragma once

#include <string>
#include <string_view>

namespace orvane {

// A path's bytes as UTF-8 text for people to read. Bytes that are not UTF-8 show as \xNN,
// control characters and text-direction marks as escapes, and a backslash as \\, so two
// different names never look alike and no name can reorder or hide the text shown around it.
std::string shownPath(std::string_view bytes);

}  // namespace orvane
