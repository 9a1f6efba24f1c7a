/*
 * Follows a walk through the nested folder names that lead to installed packages, deriving each
 * entry's place from its folder's place alone.
 */
#include "safety/python_environment.h"

namespace orvane {

EnvironmentPlace placeOfEntry(EnvironmentPlace folder, std::string_view name) {
  switch (folder) {
    case EnvironmentPlace::outside:
      return EnvironmentPlace::outside;
    case EnvironmentPlace::environment:
      return name == "lib" ? EnvironmentPlace::lib : EnvironmentPlace::outside;
    case EnvironmentPlace::lib:
      return name.starts_with("python") ? EnvironmentPlace::version : EnvironmentPlace::outside;
    case EnvironmentPlace::version:
      return name == "site-packages" ? EnvironmentPlace::packages : EnvironmentPlace::outside;
    case EnvironmentPlace::packages:
      return EnvironmentPlace::packages;
  }
  return EnvironmentPlace::outside;
}

EnvironmentPlace placeOfFolder(EnvironmentPlace own, bool holdsConfig) {
  // Only an outside folder can become an environment, so a config file found inside site-packages
  // does not restart the chain and lose the packages place.
  return own == EnvironmentPlace::outside && holdsConfig ? EnvironmentPlace::environment : own;
}

}  // namespace orvane
