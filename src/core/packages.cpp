/*
 * Judges a folder by its name alone, without touching the disk: "Notes.app" matches, while ".app"
 * does not, since a leading dot gives no extension.
 */
#include "core/packages.h"

#include "core/paths.h"
#include "core/text_case.h"

namespace orvane {

bool isPackageName(std::string_view name) {
  static const LowerCaseNameSet bundleExtensions({"app", "bundle", "framework", "plugin", "kext", "xcarchive",
                                                   "xcodeproj", "xcworkspace", "photoslibrary", "playground", "docc"});
  std::string_view extension = pathExtension(name);
  return !extension.empty() && bundleExtensions.contains(extension);
}

}  // namespace orvane
