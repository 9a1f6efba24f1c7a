/*
 * Picks the verdict and explanation for a path by trying rules in order and returning at the first
 * that answers. Protection comes first, so no later rule can call a protected path safe. Build
 * folders, telling extensions and the table of known locations follow, and the last lines catch
 * what none of them knew. The table is compared with the path below the home folder, while
 * protection and build matching take the path as given.
 */
#include "safety/path_description.h"

#include <array>

#include "core/child_names.h"
#include "core/locations.h"
#include "core/paths.h"
#include "core/text_case.h"
#include "safety/build_recognition.h"
#include "safety/known_locations.h"
#include "safety/protection.h"

namespace orvane {
namespace {

constexpr std::array<std::string_view, 8> kInstallerExtensions{"dmg", "pkg", "zip", "xip", "ipa", "apk", "iso", "mpkg"};

// The comparison is exact, so the caller has to pass the extension in lower case and without its
// dot.
bool isInstallerExtension(std::string_view ext) {
  for (auto candidate : kInstallerExtensions)
    if (ext == candidate) return true;
  return false;
}

bool isCodeProject(const std::string& folder) {
  const NameSet names = childNames(folder);
  if (names.contains(".git") || names.contains("package.json") || names.contains("Package.swift")) return true;
  for (const auto& name : names)
    if (name.ends_with(".xcodeproj")) return true;
  return false;
}

Info info(Verdict verdict, std::string_view what) { return Info{verdict, std::string(what)}; }

}  // namespace

Info describePath(const std::string& path, bool isDirectory) {
  if (auto reason = protectionReason(path)) return Info{Verdict::keep, "Protected. " + *reason};
  if (isDirectory) {
    if (auto match = matchBuildFolder(path)) return Info{match->verdict, match->what};
  }

  const std::string ext = lowerCased(pathExtension(lastComponent(path)));
  // Paths below a home reached through a link may come spelled either way.
  const std::string home = isInside(path, homeFolder()) ? homeFolder() : homePath();
  // The leading slash stays: with home /home/a, /home/a/Downloads/x.zip becomes /Downloads/x.zip.
  // A path that is not below home is compared whole.
  const std::string_view rel = pathBelow(path, home).value_or(path);

  if (rel.starts_with("/Downloads/") && isInstallerExtension(ext))
    return info(Verdict::safe, "An installer or download. Review whether you still need the original download.");
  if (ext == "app") return info(Verdict::caution, "An app. Delete only if you don't use it.");
  if (ext == "xcarchive")
    return info(Verdict::caution,
                "An App Store build archive. May contain unique debug symbols. Manage archives in Xcode Organizer.");

  // The first row that equals or holds the path decides, so a row for an inner folder must stand
  // before the row of a folder around it.
  for (const auto& row : kKnownLocations) {
    const bool exact = rel == row.path;
    if (!exact && !isStrictlyInside(rel, row.path)) continue;
    // A kept location describes only itself; below it the lookup ends here.
    if (row.verdict != Verdict::keep || exact) return info(row.verdict, row.what);
    break;
  }

  if (isDirectory && isCodeProject(path))
    return info(Verdict::keep, "A code project. Keep it \u2014 the Build Files tab finds recognized generated folders inside.");
  if (pathText(path) == home) return info(Verdict::keep, "Your home folder.");
  if (isDirectory) return info(Verdict::unknown, "Not a known folder. Open it to look inside.");
  return info(Verdict::unknown, "A file. Check what it is before deleting.");
}

}  // namespace orvane
