/*
 * Builds the lookup tables the protection rules read, from fixed name lists and the places of one
 * user. ProtectionPlaces gathers the homes, base folders and trash; buildProtectionTables then
 * drops unusable homes, joins the rest with the fixed suffixes, reads the user folder files and
 * follows links. The result therefore depends on the disk at that moment, and protectionTables
 * keeps it for the life of the process. ProtectedSubtrees compares paths as text, so stores are
 * added both as written and resolved to match either form of a location.
 */
#include "safety/protection_tables.h"

#include <algorithm>
#include <array>

#include "core/locations.h"
#include "core/paths.h"
#include "core/file_system.h"
#include "core/text_case.h"
#include "safety/user_folders.h"

namespace orvane {
namespace {

// Main folders match only as whole paths: /usr itself is refused here, while what lies below it is
// refused through systemPrefixes.
constexpr std::array<std::string_view, 16> rootFolders{
    "/", "/System", "/Library", "/Users", "/Volumes", "/Applications", "/private", "/usr",
    "/bin", "/sbin", "/opt", "/etc", "/var", "/cores", "/Network", "/tmp"};

// Each suffix is joined to a home as plain text, so it brings its own slash. The empty one stands
// for the home itself.
constexpr std::array<std::string_view, 31> homeMainFolderSuffixes{
    "", "/Library", "/Desktop", "/Documents", "/Downloads", "/Pictures", "/Movies", "/Music",
    "/Applications", "/Public", "/Projects", "/Developer", "/Library/Developer",
    "/Library/Developer/Xcode", "/Library/Developer/CoreSimulator", "/Library/Application Support",
    "/Library/Containers", "/Library/Group Containers", "/Library/Preferences", "/Library/Keychains",
    "/Library/Mobile Documents", "/Library/CloudStorage", "/Library/Mail", "/Library/Messages",
    "/Library/Photos", "/Library/Caches", "/Library/Logs", "/.Trash", "/.config", "/.local", "/.local/share"};

// Where Linux keeps the system, the users and the mounted drives.
constexpr std::array<std::string_view, 12> linuxRootFolders{
    "/home", "/media", "/mnt", "/run", "/run/media", "/root", "/srv", "/boot", "/proc", "/sys", "/dev", "/snap"};

// These are compared with single components at any depth, so one entry covers every folder of that
// name and all below it: /x/.git/config is refused because of .git.
constexpr std::array<std::string_view, 19> sensitiveFolderNames{
    ".git", ".ssh", ".gnupg", "Keychains", "private_keys", ".secrets", ".eas-keys", ".android-keystores",
    ".appstoreconnect", ".app-store", "Mobile Documents", "CloudStorage", ".fastlane", ".aws", ".azure",
    ".kube", ".docker", ".Trash", ".Trashes"};

// Written without the dot, the way pathExtension is compared with them.
constexpr std::array<std::string_view, 21> sensitiveExtensions{
    "keystore", "jks", "p12", "p8", "pem", "key", "mobileprovision", "provisionprofile", "cer",
    "certsigningrequest", "xcodeproj", "xcworkspace", "pbxproj", "kdbx", "ovpn", "xcarchive", "dsym",
    "photoslibrary", "photolibrary", "keychain-db", "keychain"};

// The closing slash keeps a sibling such as /usrdata from matching /usr. The folders themselves
// are listed in rootFolders.
constexpr std::array<std::string_view, 9> systemPrefixes{
    "/System/", "/usr/", "/bin/", "/sbin/", "/private/", "/Library/", "/etc/", "/var/", "/opt/"};

// Where Linux keeps the rest of a user's own data and applications.
constexpr std::array<std::string_view, 5> linuxHomeMainFolderSuffixes{"/.cache", "/.local/state", "/.var", "/.var/app",
                                                                      "/snap"};

// Credential and profile stores below the home folder: their whole subtree is refused.
constexpr std::array<std::string_view, 10> credentialStores{
    ".local/share/keyrings", ".local/share/kwalletd", ".password-store", ".pki", ".mozilla", ".thunderbird",
    ".config/google-chrome", ".config/chromium", ".config/BraveSoftware", ".config/microsoft-edge"};
// Stores already refused by name, whose link targets are refused as well.
constexpr std::array<std::string_view, 2> namedKeyFolders{".ssh", ".gnupg"};

// The whole last component has to match, so credentials is refused but credentials.txt is not
// refused by this list.
constexpr std::array<std::string_view, 20> secretFileNames{
    ".env", ".env.local", ".env.production", ".env.development", "GoogleService-Info.plist",
    "google-services.json", "credentials.json", "key.properties", "service-account.json", "AuthKey.p8",
    ".netrc", ".npmrc", "id_rsa", "id_ed25519", "id_ecdsa", "credentials", "secrets.json", ".pypirc",
    ".git-credentials", ".pgpass"};

// The views point at string literals, which live as long as the program, so the tables can keep
// them without copying the text.
template <std::size_t N>
std::vector<std::string_view> listOf(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

template <std::size_t N>
std::unordered_set<std::string> exactSet(const std::array<std::string_view, N>& names) {
  std::unordered_set<std::string> set;
  for (auto name : names) set.emplace(name);
  return set;
}

// An empty home would turn "/" into an allowed area and so admit every path, and a home of "/"
// would give paths with a doubled slash. When both homes are the same, it is kept once, so the
// later loops do not repeat their work.
std::vector<std::string> realHomes(const ProtectionPlaces& places) {
  std::vector<std::string> homes;
  for (const auto& home : places.homes)
    if (!home.empty() && home != "/" && std::find(homes.begin(), homes.end(), home) == homes.end())
      homes.push_back(home);
  return homes;
}

// The user folder files: the one the desktop reads, and each home's own.
std::vector<std::string> userDirsTexts(const ProtectionPlaces& places, const std::vector<std::string>& homes) {
  // The first file and a home's own may be the same one. Reading it twice only yields repeated
  // folders, which the set of main folders absorbs.
  std::vector<std::string> texts{userDirsFileText(appendComponent(places.configHome, "user-dirs.dirs"))};
  for (const auto& home : homes) texts.push_back(userDirsFileText(appendComponent(home, ".config/user-dirs.dirs")));
  return texts;
}

// The list may hold duplicates and keeps the letter case of its sources; the LowerCaseNameSet
// built from it settles both.
std::vector<std::string> mainFolderPaths(const ProtectionPlaces& places, const std::vector<std::string>& homes,
                                         const std::string& trashResolved) {
  std::vector<std::string> paths(rootFolders.begin(), rootFolders.end());
  paths.insert(paths.end(), linuxRootFolders.begin(), linuxRootFolders.end());
  if (!places.userName.empty()) {
    paths.push_back("/media/" + places.userName);
    paths.push_back("/run/media/" + places.userName);
  }
  const auto texts = userDirsTexts(places, homes);
  for (const auto& home : homes) {
    for (auto suffix : homeMainFolderSuffixes) paths.push_back(home + std::string(suffix));
    for (auto suffix : linuxHomeMainFolderSuffixes) paths.push_back(home + std::string(suffix));
    // Every text is applied to every home, not just to the one it was found in: two homes give
    // three texts and six passes.
    for (const auto& text : texts)
      for (auto& folder : userFolders(text, home)) paths.push_back(std::move(folder));
  }
  // Base folders can be set to places outside the home or be links, so both the written path and
  // its target are listed.
  for (const auto* base : {&places.dataHome, &places.configHome, &places.cacheHome, &places.stateHome}) {
    paths.push_back(*base);
    paths.push_back(resolved(*base));
  }
  paths.push_back(places.trash);
  paths.push_back(trashResolved);
  return paths;
}

// A store's folder by its home-relative name, and where the XDG base folders put it.
std::vector<std::string> storeFolders(const ProtectionPlaces& places, const std::string& home, std::string_view store) {
  // With a config home of /cfg, .config/chromium gives the folder below the home and also
  // /cfg/chromium. A store such as .mozilla matches neither prefix and gives one folder.
  std::vector<std::string> folders{appendComponent(home, store)};
  for (auto [prefix, base] : {std::pair<std::string_view, const std::string*>{".local/share/", &places.dataHome},
                              {".config/", &places.configHome}})
    if (store.starts_with(prefix)) folders.push_back(appendComponent(*base, store.substr(prefix.size())));
  return folders;
}

ProtectedSubtrees sensitiveSubtrees(const ProtectionPlaces& places, const std::vector<std::string>& homes) {
  ProtectedSubtrees subtrees;
  for (const auto& home : homes) {
    for (auto store : credentialStores) {
      for (const auto& folder : storeFolders(places, home, store)) {
        // The user is told the short name, such as keyrings for .local/share/keyrings. If the
        // folder is not reached through a link, the second add finds it already listed and changes
        // nothing.
        subtrees.add(folder, lastComponent(store));
        subtrees.add(resolved(folder), lastComponent(store));
      }
    }
    for (auto store : namedKeyFolders) {
      const std::string folder = appendComponent(home, store);
      // A folder that resolves to itself is already refused by its name. If .ssh links to /data/k,
      // that target has no telling name, so it is listed here and reported as .ssh.
      if (const std::string target = resolved(folder); target != folder) subtrees.add(target, store);
    }
  }
  return subtrees;
}

// The result holds two entries for each folder, in pairs, even when both forms are equal.
std::vector<std::string> bothForms(const std::vector<std::string>& folders) {
  std::vector<std::string> forms;
  for (const auto& folder : folders) {
    forms.push_back(standardized(folder));
    forms.push_back(resolved(folder));
  }
  return forms;
}

}  // namespace

namespace {

// A path and every ancestor of it, as written.
std::vector<std::string> pathLines(std::string_view path) {
  // For /a/b this gives /a/b, /a and /. The path "/" comes out twice, so callers have to remove
  // duplicates, as a set or sort with unique does.
  std::vector<std::string> lines{std::string(path)};
  for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1))
    lines.emplace_back(path.substr(0, slash));
  if (!path.empty() && path.front() == '/') lines.emplace_back("/");
  return lines;
}

}  // namespace

// The lines must be taken before the text is moved into the map. If a folder is added again under
// another name, the first name stays.
void ProtectedSubtrees::add(const std::string& folder, std::string_view name) {
  std::string text = pathText(folder);
  for (auto& line : pathLines(text)) lines_.insert(std::move(line));
  folders_.try_emplace(std::move(text), name);
}

std::optional<std::string_view> ProtectedSubtrees::findExact(std::string_view path) const {
  auto found = folders_.find(path);
  if (found == folders_.end()) return std::nullopt;
  return found->second;
}

bool ProtectedSubtrees::leadsToOne(std::string_view path) const { return lines_.contains(path); }

std::optional<std::string_view> ProtectedSubtrees::find(std::string_view path) const {
  if (folders_.empty()) return std::nullopt;
  // Prefixes are tried from the outermost in: /a, /a/b, then /a/b/c, so the outermost listed
  // folder gives the name. The last round has end at npos, which makes substr take the whole path,
  // and it must return before the step adds one to npos and wraps to zero.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    auto found = folders_.find(path.substr(0, end));
    if (found != folders_.end()) return found->second;
    if (end == std::string_view::npos) return std::nullopt;
  }
}

// The orvane:: prefix is needed where a member shares the function's name, as with dataHome,
// because the member would be found first. The initializers must stay in the order the members are
// declared.
ProtectionPlaces ProtectionPlaces::ofThisProcess() {
  return ProtectionPlaces{
      .homes = {orvane::homePath(), databaseHomePath()},
      .dataHome = orvane::dataHome(),
      .configHome = orvane::configHome(),
      .cacheHome = orvane::cacheHome(),
      .stateHome = orvane::stateHome(),
      .trash = orvane::trashFolder(),
      .userName = orvane::userName(),
      // The data folder by name: protection must not create it.
      .ownFolders = {appendComponent(orvane::dataHome(), "orvane"), settingsFolder()},
      .ownBundle = orvane::ownBundlePath(),
  };
}

ProtectionTables buildProtectionTables(const ProtectionPlaces& places) {
  const std::vector<std::string> homes = realHomes(places);
  const std::string trashStandardized = standardized(places.trash);
  const std::string trashResolved = resolved(places.trash);
  const std::vector<std::string> mainPaths = mainFolderPaths(places, homes, trashResolved);
  std::vector<std::string> mainLines;
  // Lines are lowered before sorting, so that spellings differing only in case end up equal.
  for (const auto& path : mainPaths)
    for (auto& line : pathLines(path)) mainLines.push_back(lowerCased(line));
  // unique removes only neighbouring duplicates, so the sort has to come first. Shared ancestors
  // such as "/" appear once for nearly every main folder.
  std::sort(mainLines.begin(), mainLines.end());
  mainLines.erase(std::unique(mainLines.begin(), mainLines.end()), mainLines.end());
  std::vector<std::string> allowedAreas;
  // The closing slash matters for the prefix test: /home/a/ admits /home/a/x but not /home/ab/x.
  for (const auto& home : homes) allowedAreas.push_back(home + "/");
  for (const char* area : {"/Volumes/", "/Applications/", "/media/", "/run/media/", "/mnt/"})
    allowedAreas.emplace_back(area);
  return ProtectionTables{
      .mainFolders = LowerCaseNameSet({mainPaths.begin(), mainPaths.end()}),
      .mainFolderLines = LowerCaseNameSet({mainLines.begin(), mainLines.end()}),
      .sensitiveFolderNames = LowerCaseNameSet(listOf(sensitiveFolderNames)),
      .sensitiveFolderNamesExact = exactSet(sensitiveFolderNames),
      .sensitiveSubtrees = sensitiveSubtrees(places, homes),
      .sensitiveExtensions = LowerCaseNameSet(listOf(sensitiveExtensions)),
      .secretFileNames = LowerCaseNameSet(listOf(secretFileNames)),
      .systemPrefixes = listOf(systemPrefixes),
      .allowedAreas = std::move(allowedAreas),
      .trashStandardized = trashStandardized,
      .trashResolved = trashResolved,
      .ownFolders = bothForms(places.ownFolders),
      .ownBundle = places.ownBundle,
  };
}

// The language guarantees that a local static is initialized once even when threads race to the
// first call. Homes, links or user folder files that change afterwards are not noticed until the
// program restarts.
const ProtectionTables& protectionTables() {
  static const ProtectionTables tables = buildProtectionTables(ProtectionPlaces::ofThisProcess());
  return tables;
}

}  // namespace orvane
