#include "core/locations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

const char* absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

const passwd* userEntry() {
  static const passwd* entry = ::getpwuid(::getuid());
  return entry;
}

}  // namespace

const std::string& homeFolder() {
  static const std::string folder = [] {
    if (const char* home = absoluteVariable("HOME")) return pathText(standardized(home));
    const passwd* entry = userEntry();
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return pathText(standardized(entry->pw_dir));
    return std::string("/");
  }();
  return folder;
}

const std::string& homePath() {
  static const std::string path = resolved(homeFolder());
  return path;
}

const std::string& dataHome() {
  static const std::string folder = [] {
    if (const char* data = absoluteVariable("XDG_DATA_HOME")) return standardized(data);
    return appendComponent(homeFolder(), ".local/share");
  }();
  return folder;
}

const std::string& configHome() {
  static const std::string folder = [] {
    if (const char* config = absoluteVariable("XDG_CONFIG_HOME")) return standardized(config);
    return appendComponent(homeFolder(), ".config");
  }();
  return folder;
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
    auto executable = linkDestination("/proc/self/exe");
    if (!executable) return std::string();
    return resolved(parentPath(executable.value()));
  }();
  return path;
}

}  // namespace orvane
