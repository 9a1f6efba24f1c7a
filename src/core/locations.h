#pragma once

// The fixed locations everything else is measured against. Each is computed once, on first
// use, and kept for the life of the process (tests set HOME and the XDG folders first).

#include <string>

namespace orvane {

// The account's home folder: $HOME when it is an absolute path other than "/", else the user
// database entry.
const std::string& homeFolder();
// homeFolder standardized and resolved.
const std::string& homePath();
// The user database's home folder, standardized and resolved; empty when there is none. It is
// protected like homePath, so a wrong $HOME never unprotects the real home.
const std::string& databaseHomePath();
// The program's own data folder, $XDG_DATA_HOME/orvane, created on first use.
const std::string& processHome();
// The home trash of the freedesktop.org Trash specification: $XDG_DATA_HOME/Trash.
const std::string& trashFolder();
// $XDG_DATA_HOME when absolute, else homeFolder/.local/share.
const std::string& dataHome();
// $XDG_CONFIG_HOME when absolute, else homeFolder/.config.
const std::string& configHome();
// $XDG_CACHE_HOME when absolute, else homeFolder/.cache.
const std::string& cacheHome();
// $XDG_STATE_HOME when absolute, else homeFolder/.local/state.
const std::string& stateHome();
// The program's settings folder, $XDG_CONFIG_HOME/orvane.
const std::string& settingsFolder();
// A path below the home folder spelled from homePath, so that a home reached through a link
// (a linked /home, say) is not taken for a redirection; any other path as it is.
std::string onRealHome(std::string_view path);
// A folder with every link above it replaced by its target, its own last component kept: a
// location that is itself a link still shows as one.
std::string withRealParent(std::string_view folder);
// The login name of the current user.
const std::string& userName();
// The folder holding the running program, standardized and resolved.
const std::string& ownBundlePath();

}  // namespace orvane
