#pragma once

// A path (bytes) as the window shows it: escapes for bytes that are not UTF-8, control and
// text-direction characters, so two different names never look the same.

#include <QString>
#include <string_view>

namespace orvane {

QString displayedPath(std::string_view path);
// The last component of a path, shown the same way.
QString displayedName(std::string_view path);

}  // namespace orvane
