#include "core/packages.h"

#include <array>

#include "core/paths.h"
#include "core/text_case.h"

namespace orvane {

bool isPackageName(std::string_view name) {
  static constexpr std::array<std::string_view, 11> bundleExtensions{
      "app", "bundle", "framework", "plugin", "kext", "xcarchive",
      "xcodeproj", "xcworkspace", "photoslibrary", "playground", "docc"};
  std::string_view extension = pathExtension(name);
  if (extension.empty()) return false;
  for (auto candidate : bundleExtensions)
    if (equalsLowerCased(extension, candidate)) return true;
  return false;
}

}  // namespace orvane
