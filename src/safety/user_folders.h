#pragma once

// The user's own folders as the desktop names them in user-dirs.dirs (desktop, documents,
// downloads, music, pictures, public, templates, videos).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The eight folders for `home` from the text of a user-dirs.dirs file: each entry as written
// ("$HOME/..." or an absolute path), or its default below `home` when the entry is missing or
// malformed. An empty text gives the eight defaults.
std::vector<std::string> userFolders(std::string_view userDirsText, const std::string& home);

// xdg-user-dirs writes well under a kilobyte; anything far larger is not that file.
inline constexpr std::size_t kUserDirsLimit = 64 * 1024;

// The text of a user-dirs.dirs file; empty when it is missing or damaged (a FIFO, a device,
// larger than the limit), so the default folders stand. A link to a sound file is read: the
// file only adds protected folders, and dotfile managers link it.
std::string userDirsFileText(const std::string& path);

}  // namespace orvane
