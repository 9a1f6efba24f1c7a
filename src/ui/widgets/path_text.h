#pragma once

// A path (bytes) as the window shows it: escapes for bytes that are not UTF-8, control and
// text-direction characters, so two different names never look the same.

#include <QString>
#include <string_view>

namespace orvane {

QString displayedPath(std::string_view path);
// The last component of a path, shown the same way.
QString displayedName(std::string_view path);
// A sentence that may embed a name (a reason an item was blocked), escaped exactly as a path
// is, so the name reads the same in the sentence as on the path line above it.
QString displayedReason(std::string_view sentence);

}  // namespace orvane
