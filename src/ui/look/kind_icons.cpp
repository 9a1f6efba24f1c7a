/*
 * Chooses icons for cleanup categories and kinds of build folder from two fixed tables. A key is
 * looked up to get a list of theme icon names, the first name the current theme has is used, and a
 * built-in symbol stands in when none is found. The name lists are also available on their own,
 * without touching the theme.
 */
#include "ui/look/kind_icons.h"

#include "ui/look/symbols.h"

namespace orvane {
namespace {

// One table line. The names are split at each single space, so a doubled space would add an empty
// name to the list.
struct Row {
  std::string_view key;
  const char* names;  // space-separated, most fitting first
};

// Keyed by category id. For "sims" the theme is asked for "phone" first and for "computer" only if
// that is missing.
constexpr Row kCategories[] = {
    {"audioPreviews", "audio-x-generic"},
    {"thumbnails", "image-x-generic folder-pictures"},
    {"derived", "applications-development application-x-executable"},
    {"devsupport", "phone media-removable"},
    {"sims", "phone computer"},
    {"simcache", "text-x-preview x-office-presentation"},
    {"appcache", "application-x-generic application-x-addon"},
    {"toolcache", "folder-download"},
    {"dotcache", "utilities-terminal text-x-script"},
    {"codexold", "x-office-document text-x-generic"},
    {"android", "input-gaming media-removable"},
    {"vms", "network-server computer"},
    {"aimodels", "application-x-firmware"},
    {"pythoncache", "text-x-python text-x-script"},
    {"gocache", "text-x-go text-x-generic-template"},
    {"jvmcache", "text-x-java x-package-repository"},
    {"jscache", "text-x-javascript package-x-generic"},
    {"browsertest", "web-browser text-html"},
    {"compilercache", "application-x-sharedlib"},
    {"containers", "x-package-repository network-workgroup"},
    {"androidimages", "media-optical"},
    // System storage rows.
    {"journal", "text-x-log text-x-generic"},
    {"apt", "system-software-install x-package-repository"},
    {"flatpak", "application-x-flatpak application-x-addon"},
    {"snap", "application-vnd.snap package-x-generic"},
};

// Families share an icon: libraries, build output, caches, environments.
constexpr Row kBuildKinds[] = {
    {"Xcode build files", "applications-development application-x-executable"},
    {"Xcode build output", "application-x-executable"},
    {"JavaScript libraries", "text-x-javascript package-x-generic"},
    {"CocoaPods libraries", "package-x-generic"},
    {"PHP libraries", "application-x-php package-x-generic"},
    {"Elixir dependencies", "package-x-generic"},
    {"Swift package build", "application-x-executable"},
    {"Gradle cache", "text-x-java x-package-repository"},
    {"Android build output", "application-x-executable"},
    {"Android native build", "application-x-sharedlib"},
    {"Web build output", "text-html"},
    {"Next.js build", "text-html"},
    {"Turborepo cache", "folder-download"},
    {"Expo cache", "folder-download"},
    {"Dart tool cache", "folder-download"},
    {"Rust build output", "application-x-executable"},
    {"Maven build output", "application-x-executable"},
    {"CMake build folder", "text-x-script application-x-executable"},
    {"Python test environments", "text-x-python text-x-script"},
    {"Python tool cache", "text-x-python text-x-script"},
    {"Python virtual environment", "text-x-python text-x-script"},
    {"Haskell build output", "application-x-executable"},
    {"Elixir build output", "application-x-executable"},
    {"Zig build output", "application-x-executable"},
    {"Flutter build output", "application-x-executable"},
    {"Tagged cache", "folder-templates folder"},
    {"App Store archive", "x-package-repository package-x-generic"},
};

// The table's length is deduced, so one function serves both tables. Keys must match exactly,
// including case: "Gradle cache" is found, "gradle cache" is not. An unknown key gives an empty
// list, which leads firstInTheme straight to its fallback.
template <std::size_t N>
QStringList namesIn(const Row (&table)[N], std::string_view key) {
  for (const Row& row : table)
    if (row.key == key) return QString::fromLatin1(row.names).split(QLatin1Char(' '));
  return {};
}

QIcon firstInTheme(const QStringList& names, const QIcon& fallback) {
  (void)symbols::icon(symbols::Symbol::folder);  // makes sure the theme is chosen first
  // Order matters: the names run from the most fitting to the most general, and the first hit
  // wins.
  for (const QString& name : names)
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return fallback;
}

}  // namespace

QStringList categoryIconNames(std::string_view categoryId) { return namesIn(kCategories, categoryId); }
QStringList buildKindIconNames(std::string_view kind) { return namesIn(kBuildKinds, kind); }

// The media flag affects only the fallback: a category whose icon the theme has looks the same
// with or without it, while an unknown id gets the waveform for media and the package otherwise.
QIcon categoryIcon(std::string_view categoryId, bool media) {
  return firstInTheme(categoryIconNames(categoryId),
                      symbols::icon(media ? symbols::Symbol::waveform : symbols::Symbol::package));
}

// Unlike categories, build kinds share one fallback, the package symbol, so a kind absent from the
// table still gets an icon.
QIcon buildKindIcon(std::string_view kind) {
  return firstInTheme(buildKindIconNames(kind), symbols::icon(symbols::Symbol::package));
}

}  // namespace orvane
