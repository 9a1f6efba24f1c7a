#pragma once

// Items dragged in and out of the window travel as text/uri-list, read and written as bytes:
// Qt's own URL list turns a name that is not UTF-8 into another name.

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace orvane {

inline constexpr const char* kUriListType = "text/uri-list";

bool carriesFileUris(const QMimeData* data);
// The exact paths of the local file URIs in a drop; anything else in it is left out.
std::vector<std::string> droppedPaths(const QMimeData* data);
// A payload naming each path as a file URI.
QMimeData* uriListPayload(const std::vector<std::string>& paths);
// The folder a drop opens: the first path when it is a folder, else the folder holding it.
std::optional<std::string> folderToOpen(const std::vector<std::string>& paths);

}  // namespace orvane
