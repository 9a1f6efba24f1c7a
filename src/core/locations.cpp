/*
 * Works out the process's base folders from environment variables, with the user database as a
 * second source for the home. Each public location without a parameter is a function-local static,
 * so the first call fixes it, and the folders it is built from, for the rest of the run; later
 * changes to the environment have no effect. The data, config, cache and state folders share one
 * rule, and the program's own folders and the trash are built on top of them.
 */
#include "core/locations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

// An empty variable starts with the terminating zero, not "/", so it counts as unset, as a
// relative one does.
const char* absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

// The user's home as a variable or database field gives: an empty, relative or root folder
// counts as none.
std::optional<std::string> homeFrom(const char* value) {
  // The root is tested after standardizing, so "/.." or "//" is refused as well.
  if (!value || value[0] != '/') return std::nullopt;
  std::string folder = pathText(standardized(value));
  if (folder == "/") return std::nullopt;
  return folder;
}

// Null when the lookup finds no entry, so callers test it before reading a field.
const passwd* userEntry() {
  static const passwd* entry = ::getpwuid(::getuid());
  return entry;
}

}  // namespace

const std::string& homeFolder() {
  static const std::string folder = [] {
    if (auto home = homeFrom(std::getenv("HOME"))) return *home;
    const passwd* entry = userEntry();
    if (auto home = homeFrom(entry ? entry->pw_dir : nullptr)) return *home;
    // With neither source usable the home is the root, whereas databaseHomePath answers an empty
    // string in that case.
    return std::string("/");
  }();
  return folder;
}

const std::string& databaseHomePath() {
  static const std::string path = [] {
    const passwd* entry = userEntry();
    auto home = homeFrom(entry ? entry->pw_dir : nullptr);
    return home ? resolved(*home) : std::string();
  }();
  return path;
}

const std::string& homePath() {
  static const std::string path = resolved(homeFolder());
  return path;
}

// An XDG base folder: the variable when it holds an absolute path, else its place in the home folder.
static std::string baseFolder(const char* variable, std::string_view inHome) {
  if (const char* set = absoluteVariable(variable)) return standardized(set);
  return appendComponent(homeFolder(), inHome);
}

const std::string& dataHome() {
  static const std::string folder = baseFolder("XDG_DATA_HOME", ".local/share");
  return folder;
}

const std::string& configHome() {
  static const std::string folder = baseFolder("XDG_CONFIG_HOME", ".config");
  return folder;
}

const std::string& cacheHome() {
  static const std::string folder = baseFolder("XDG_CACHE_HOME", ".cache");
  return folder;
}

const std::string& stateHome() {
  static const std::string folder = baseFolder("XDG_STATE_HOME", ".local/state");
  return folder;
}

const std::string& settingsFolder() {
  static const std::string folder = appendComponent(configHome(), "orvane");
  return folder;
}

std::string onRealHome(std::string_view path) {
  // Also covers a home of "/", which resolves to itself.
  if (homeFolder() == homePath()) return std::string(path);
  auto below = pathBelow(path, homeFolder());
  // With home /home/ann resolving to /data/ann, /home/ann/x becomes /data/ann/x: the rest keeps
  // its leading "/".
  return below ? homePath() + std::string(*below) : std::string(path);
}

std::string withRealParent(std::string_view folder) {
  const std::string standard = standardized(folder);
  // The root has no name to add back; joining it to itself would give "//".
  if (standard == "/") return standard;
  return appendComponent(resolved(parentPath(standard)), lastComponent(standard));
}

const std::string& processHome() {
  static const std::string folder = [] {
    std::string path = appendComponent(dataHome(), "orvane");
    (void)createFolders(path);  // a failure shows up when the folder is written to
    return path;
  }();
  return folder;
}

const std::string& trashFolder() {
  static const std::string folder = appendComponent(dataHome(), "Trash");
  return folder;
}

const std::string& userName() {
  static const std::string name = [] {
    const passwd* entry = userEntry();
    if (entry && entry->pw_name) return std::string(entry->pw_name);
    const char* variable = std::getenv("USER");
    return std::string(variable ? variable : "");
  }();
  return name;
}

const std::string& ownBundlePath() {
  static const std::string path = [] {
    // The kernel keeps this link pointing at the running executable; when it cannot be read the
    // result is empty.
    auto executable = linkDestination("/proc/self/exe");
    if (!executable) return std::string();
    return resolved(parentPath(executable.value()));
  }();
  return path;
}

}  // namespace orvane
