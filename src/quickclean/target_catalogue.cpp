/*
 * Holds the fixed list of cleaning categories and decides which folders and entries belong to
 * each. buildCatalogue runs once and stores paths relative to home; locations turns them into full
 * paths on each call through appendFolders, so a "*" reflects the disk and the grants at that
 * moment. accepts then judges one child of such a folder, by name first and, for media caches, by
 * isMediaCacheFile, which also looks at the file and its folder on disk. Nothing here measures or
 * removes anything.
 */
#include "quickclean/target_catalogue.h"

#include <algorithm>

#include "core/directory.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "core/text_case.h"

namespace orvane {
namespace {

// The number of names also serves as the insert position in thumbnailPaths.
constexpr std::array<std::string_view, 4> kThumbnailSizeFolders{"normal", "large", "x-large", "xx-large"};
constexpr std::chrono::seconds kMediaQuietPeriod{900};

// Relative paths below ".cache" follow $XDG_CACHE_HOME and those below ".local/share" follow
// $XDG_DATA_HOME, as the tools that write them do.
constexpr std::string_view kCacheFolder = ".cache";
constexpr std::string_view kDataFolder = ".local/share";
// A last component "*" stands for every real subfolder of the folder before it.
constexpr std::string_view kEverySubfolder = "*";

std::vector<std::string> thumbnailPaths() {
  std::vector<std::string> paths;
  for (std::string_view base : {".cache/thumbnails", "Library/Caches/thumbnails"})
    for (auto size : kThumbnailSizeFolders) paths.push_back(std::string(base) + "/" + std::string(size));
  // Failed thumbnails are kept per application, one folder each.
  paths.insert(paths.begin() + kThumbnailSizeFolders.size(), ".cache/thumbnails/fail/*");
  return paths;
}

// The folders a catalogue path stands for. The base folders are taken by their real paths,
// so a home reached through a link works and only a link at the location itself redirects.
void appendFolders(std::string_view relative, std::vector<std::string>& folders) {
  // Both statics are set on the first call, so a later change of the environment variables is not
  // noticed while the program runs.
  static const std::string home = homePath();
  static const std::pair<std::string_view, std::string> bases[] = {{kCacheFolder, withRealParent(cacheHome())},
                                                                   {kDataFolder, withRealParent(dataHome())}};
  // Starts from the home folder and is replaced when the path lies below one of the two bases.
  // With $XDG_CACHE_HOME set to /data/cache, ".cache/pip" becomes "/data/cache/pip", while
  // ".npm/_cacache" matches neither base and stays below home.
  std::string folder = appendComponent(home, relative);
  for (const auto& [inHome, base] : bases)
    if (auto below = pathBelow(relative, inHome)) folder = base + std::string(*below);
  if (lastComponent(folder) != kEverySubfolder) {
    folders.push_back(std::move(folder));
    return;
  }
  // Only a granted, real folder is listed; anything else stands for no folder.
  const std::string parent(parentPath(folder));
  // The grant is checked before the folder is opened. This and the failures below return without
  // adding a folder, so the caller cannot tell a refused or unreadable parent from one without
  // subfolders.
  if (!GrantedPaths::shared().contains(parent)) return;
  auto listing = Directory::open(parent);
  if (!listing) return;
  auto entries = listing->entries();
  if (!entries) return;
  std::vector<std::string> names;
  for (const auto& entry : entries.value()) {
    EntryType type = entry.type;
    // Some file systems do not give an entry's type in a listing, so it is asked for separately.
    // If that fails too, the type stays unknown and the entry is left out.
    if (type == EntryType::unknown) {
      auto stat = listing->statChild(entry.name);
      if (stat) type = stat->type();
    }
    if (type == EntryType::directory) names.push_back(entry.name);
  }
  // Directory listings come in no fixed order; sorting keeps the result the same from call to
  // call.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) folders.push_back(appendComponent(parent, name));
}

// Rows are filled by position, so their values must follow the order of Target's fields. The ids
// are matched as text by find and by kOwnerManagedIDs: renaming "sims" here alone would make
// isOwnerManaged answer false for it. Skip entries are names of direct children, not paths, so a
// new row for ".cache/tool/downloads" needs "tool" in the skip list of "dotcache", or its bytes
// would count in both rows.
std::vector<Target> buildCatalogue() {
  using enum Verdict;
  using enum CleanKind;
  return {
      {"audioPreviews", "Adobe audio previews",
       "Premiere rebuilds waveforms and conformed audio from your original media. Close Adobe media apps before cleaning.",
       safe,
       {"Library/Application Support/Adobe/Common/Media Cache Files", "Library/Application Support/Adobe/Common/Peak Files"},
       contents, false, {}, MediaCache::adobeAudio},
      {"thumbnails", "Image thumbnails",
       "Apps that use the shared thumbnail cache recreate these small previews when you browse the originals.", safe,
       thumbnailPaths(), contents, false, {}, MediaCache::thumbnails},
      {"derived", "Xcode build files", "Rebuilt the next time you build. First build afterwards is slower.", safe,
       {"Library/Developer/Xcode/DerivedData"}, contents, true, {}, std::nullopt},
      {"devsupport", "iPhone debug support files",
       "Copied from devices you've plugged in. Re-copied automatically when you connect one.", safe,
       {"Library/Developer/Xcode/iOS DeviceSupport", "Library/Developer/Xcode/watchOS DeviceSupport",
        "Library/Developer/Xcode/tvOS DeviceSupport", "Library/Developer/Xcode/visionOS DeviceSupport"},
       contents, true, {}, std::nullopt},
      {"sims", "Remove iPhone simulators",
       "Removes every simulator and the test data inside it. Xcode recreates the standard set; add others back in "
       "Window \u25B8 Devices and Simulators. Quit Simulator first.",
       caution, {"Library/Developer/CoreSimulator/Devices"}, simulators, false, {}, std::nullopt},
      {"simcache", "Simulator & preview caches", "Temporary simulator and SwiftUI preview files. Rebuilt automatically.",
       safe,
       {"Library/Developer/CoreSimulator/Caches", "Library/Developer/CoreSimulator/Temp",
        "Library/Developer/Xcode/UserData/Previews", "Library/Developer/Xcode/DocumentationCache"},
       contents, true, {}, std::nullopt},
      {"appcache", "App caches", "Files apps keep to load faster. They recreate them as needed.", safe,
       {"Library/Caches"}, contents, true, {"thumbnails"}, std::nullopt},
      {"toolcache", "Developer tool downloads (npm, Gradle, Cargo\u2026)",
       "Download caches for build tools. Re-downloaded on your next build.", safe,
       {".npm/_cacache", ".gradle/caches", ".cargo/registry/cache", ".bun/install/cache", ".cocoapods/repos"}, whole,
       true, {}, std::nullopt},
      {"dotcache", "Other tool caches (~/.cache)",
       "Leftovers from command-line tools. Your downloaded AI models in here are kept.", safe, {".cache"}, contents,
       true,
       // Also the folders the Linux rows below measure, so that no byte counts twice.
       {"huggingface", "thumbnails", "pip", "uv", "pypoetry", "go-build", "yarn", "ms-playwright", "Cypress", "ccache",
        "sccache"},
       std::nullopt},
      {"codexold", "Archived Codex sessions",
       "Archived conversations may contain unique work. Move them only if you no longer need them.", caution,
       {".codex/archived_sessions"}, contents, false, {}, std::nullopt},
      {"android", "Android emulators", "Recreate them in Android Studio. Anything saved inside an emulator is lost.",
       caution, {".android/avd"}, contents, false, {}, std::nullopt},
      {"vms", "Container virtual machines (Docker / Podman)",
       "Big Linux VMs some tools create. Rebuildable, but data only inside them is lost.", caution,
       {".local/share/containers/podman/machine/applehv", ".local/share/containers/podman/machine/libkrun",
        "Library/Containers/com.docker.docker/Data/vms", ".local/share/containers/podman/machine/qemu"},
       contents, false, {}, std::nullopt},
      {"aimodels", "Downloaded AI models",
       "Hugging Face / Ollama / LM Studio models. Local AI apps may need them; they can be downloaded again.", caution,
       {".cache/huggingface", ".ollama/models", ".lmstudio/models"}, contents, false, {}, std::nullopt},
      // Where Linux developers' tools keep their downloads and build caches.
      {"pythoncache", "Python package caches (pip, uv, Poetry)",
       "Download caches for Python installers. Re-downloaded the next time you install.", safe,
       {".cache/pip", ".cache/uv", ".cache/pypoetry/cache", ".cache/pypoetry/artifacts"}, whole, true, {}, std::nullopt},
      {"gocache", "Go build and module caches", "Rebuilt by the next Go build; modules are downloaded again.", safe,
       {".cache/go-build", "go/pkg/mod"}, whole, true, {}, std::nullopt},
      {"jvmcache", "Maven and Gradle downloads",
       "Downloaded libraries and Gradle versions. Re-downloaded on your next build.", safe,
       {".m2/repository", ".gradle/wrapper/dists"}, whole, true, {}, std::nullopt},
      {"jscache", "JavaScript package stores (Yarn, pnpm)",
       "Package stores for Yarn and pnpm. Re-downloaded on your next install.", safe,
       {".cache/yarn", ".yarn/berry/cache", ".local/share/pnpm/store"}, whole, true, {}, std::nullopt},
      {"browsertest", "Browser test downloads (Playwright, Cypress)",
       "Browsers and binaries for test runners. Re-downloaded on the next install.", safe,
       {".cache/ms-playwright", ".cache/Cypress"}, whole, true, {}, std::nullopt},
      {"compilercache", "Compiler caches (ccache, sccache)",
       "Compiler caches speed up rebuilds. The next build is slower while they refill.", safe,
       {".cache/ccache", ".ccache", ".cache/sccache"}, whole, true, {}, std::nullopt},
      {"containers", "Container images and storage (Podman)",
       "Images and containers. Remove them with podman instead; data inside containers is lost.", caution,
       {".local/share/containers/storage"}, whole, false, {}, std::nullopt},
      {"androidimages", "Android system images",
       "Emulator system images. Download them again in Android Studio's SDK Manager.", caution,
       {"Android/Sdk/system-images"}, whole, false, {}, std::nullopt},
  };
}

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Shared thumbnails are named after the MD5 of the original's address: 32 lower-case hex digits
// and ".png", 36 characters in all. The test is case-sensitive, so a name ending in ".PNG" is
// refused.
bool isThumbnailName(std::string_view name) {
  if (pathExtension(name) != "png") return false;
  std::string_view stem = name.substr(0, name.size() - 4);
  return stem.size() == 32 && std::all_of(stem.begin(), stem.end(), isLowerHex);
}

// Only the extension counts, in any case: "Take 1.PEK" is accepted. The rest of the name is free,
// since it comes from the user's own media.
bool isAdobeCacheName(std::string_view name) {
  const std::string extension = lowerCased(pathExtension(name));
  return extension == "pek" || extension == "cfa";
}

}  // namespace

// The static is built on the first call, and the language makes that safe when several threads
// arrive together. The vector never changes afterwards, so the pointers that find returns stay
// valid while the program runs.
const std::vector<Target>& TargetCatalogue::all() {
  static const std::vector<Target> catalogue = buildCatalogue();
  return catalogue;
}

const Target* TargetCatalogue::find(std::string_view id) {
  for (const auto& target : all())
    if (target.id == id) return &target;
  return nullptr;
}

// One relative path may give no folder or several because of "*", so positions in the result do
// not line up with target.paths. Folders are not checked for existence, and duplicates are not
// removed.
std::vector<std::string> TargetCatalogue::locations(const Target& target) {
  std::vector<std::string> folders;
  for (const auto& path : target.paths) appendFolders(path, folders);
  return folders;
}

// The name tests come first because they need no disk access. A skip entry must equal the whole
// name, case included: "pip" keeps out "pip" but not "pip-tools". A category without a media kind
// accepts every other child.
bool TargetCatalogue::accepts(const Target& target, const std::string& child, const std::string& location,
                              const Clock& clock) {
  const std::string_view name = lastComponent(child);
  if (name == ".DS_Store") return false;
  if (std::find(target.skip.begin(), target.skip.end(), name) != target.skip.end()) return false;
  return !target.media || isMediaCacheFile(child, location, *target.media, clock);
}

// An id that is in no list, even a misspelt one, gives false, so callers must pass an id from the
// catalogue.
bool isOwnerManaged(std::string_view id) {
  return std::find(kOwnerManagedIDs.begin(), kOwnerManagedIDs.end(), id) != kOwnerManagedIDs.end();
}

// Every check must pass, and a file that cannot be examined is refused. The age and name are
// looked at only after the file's place and type are settled.
bool isMediaCacheFile(const std::string& file, const std::string& folder, MediaCache media, const Clock& clock) {
  const std::string standardFolder = standardized(folder);
  // Compares the parent in cleaned-up form, so a file in a subfolder is refused even when its name
  // would fit.
  if (standardized(parentPath(standardized(file))) != standardFolder) return false;
  // Refuses a folder that is reached through a link at any level. This is why appendFolders takes
  // the base folders by their real paths: a linked home would otherwise fail here for each file.
  if (resolved(standardFolder) != standardFolder) return false;
  auto stat = statPath(file);
  if (!stat || stat->type() != EntryType::regular) return false;
  // Leaves alone a file that an application may still be writing. At 12:00:00 a file changed at
  // 11:45:00 is refused and one changed at 11:44:59 passes; a time in the future is refused as
  // well.
  if (!(stat->modified.wallTime() < clock.now() - kMediaQuietPeriod)) return false;
  const std::string_view name = lastComponent(file);
  // Anything other than thumbnails is judged by the Adobe extensions, so a new MediaCache value
  // needs its own branch here.
  return media == MediaCache::thumbnails ? isThumbnailName(name) : isAdobeCacheName(name);
}

}  // namespace orvane
