#include "safety/protection_tables.h"

#include <array>

#include "core/locations.h"
#include "core/paths.h"
#include "core/text_case.h"

namespace orvane {
namespace {

constexpr std::array<std::string_view, 16> rootFolders{
    "/", "/System", "/Library", "/Users", "/Volumes", "/Applications", "/private", "/usr",
    "/bin", "/sbin", "/opt", "/etc", "/var", "/cores", "/Network", "/tmp"};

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

constexpr std::array<std::string_view, 19> sensitiveFolderNames{
    ".git", ".ssh", ".gnupg", "Keychains", "private_keys", ".secrets", ".eas-keys", ".android-keystores",
    ".appstoreconnect", ".app-store", "Mobile Documents", "CloudStorage", ".fastlane", ".aws", ".azure",
    ".kube", ".docker", ".Trash", ".Trashes"};

constexpr std::array<std::string_view, 21> sensitiveExtensions{
    "keystore", "jks", "p12", "p8", "pem", "key", "mobileprovision", "provisionprofile", "cer",
    "certsigningrequest", "xcodeproj", "xcworkspace", "pbxproj", "kdbx", "ovpn", "xcarchive", "dsym",
    "photoslibrary", "photolibrary", "keychain-db", "keychain"};

constexpr std::array<std::string_view, 18> secretFileNames{
    ".env", ".env.local", ".env.production", ".env.development", "GoogleService-Info.plist",
    "google-services.json", "credentials.json", "key.properties", "service-account.json", "AuthKey.p8",
    ".netrc", ".npmrc", "id_rsa", "id_ed25519", "id_ecdsa", "credentials", "secrets.json", ".pypirc"};

constexpr std::array<std::string_view, 9> systemPrefixes{
    "/System/", "/usr/", "/bin/", "/sbin/", "/private/", "/Library/", "/etc/", "/var/", "/opt/"};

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

std::vector<std::string> mainFolderPaths(const std::string& trashStandardized, const std::string& trashResolved) {
  std::vector<std::string> paths(rootFolders.begin(), rootFolders.end());
  for (auto suffix : homeMainFolderSuffixes) paths.push_back(homePath() + std::string(suffix));
  paths.insert(paths.end(), linuxRootFolders.begin(), linuxRootFolders.end());
  if (!userName().empty()) {
    paths.push_back("/media/" + userName());
    paths.push_back("/run/media/" + userName());
  }
  paths.push_back(trashStandardized);
  paths.push_back(trashResolved);
  return paths;
}

ProtectionTables buildTables() {
  const std::string trashStandardized = standardized(trashFolder());
  const std::string trashResolved = resolved(trashFolder());
  const std::vector<std::string> mainPaths = mainFolderPaths(trashStandardized, trashResolved);
  return ProtectionTables{
      .mainFolders = LowerCaseNameSet({mainPaths.begin(), mainPaths.end()}),
      .sensitiveFolderNames = LowerCaseNameSet(listOf(sensitiveFolderNames)),
      .sensitiveFolderNamesExact = exactSet(sensitiveFolderNames),
      .sensitiveExtensions = LowerCaseNameSet(listOf(sensitiveExtensions)),
      .secretFileNames = LowerCaseNameSet(listOf(secretFileNames)),
      .systemPrefixes = listOf(systemPrefixes),
      .allowedAreas = {homePath() == "/" ? std::string("/") : homePath() + "/", "/Volumes/", "/Applications/",
                       "/media/", "/run/media/", "/mnt/"},
      .trashStandardized = trashStandardized,
      .trashResolved = trashResolved,
  };
}

}  // namespace

const ProtectionTables& protectionTables() {
  static const ProtectionTables tables = buildTables();
  return tables;
}

}  // namespace orvane
