#pragma once

// The user's own folders as the desktop names them in user-dirs.dirs (desktop, documents,
// downloads, music, pictures, public, templates, videos).

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The eight folders for `home` from the text of a user-dirs.dirs file: each entry as written
// ("$HOME/..." or an absolute path), or its default below `home` when the entry is missing or
// malformed. An empty text gives the eight defaults.
std::vector<std::string> userFolders(std::string_view userDirsText, const std::string& home);

}  // namespace orvane
