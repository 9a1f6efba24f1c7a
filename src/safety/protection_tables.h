#pragma once

// The fixed tables of the protection rules, built once on first use and never changed.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/text_case.h"

namespace orvane {

// Folders whose whole subtree is protected, each with the name the user is told.
class ProtectedSubtrees {
 public:
  void add(const std::string& folder, std::string_view name);
  // The name of a listed folder that is `path` or holds it; one lookup per component.
  std::optional<std::string_view> find(std::string_view path) const;
  // The name of the listed folder that is exactly `path`.
  std::optional<std::string_view> findExact(std::string_view path) const;
  // Whether `path` is a listed folder or holds one: below any other path none can be found.
  bool leadsToOne(std::string_view path) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> folders_;
  std::unordered_set<std::string, Hash, std::equal_to<>> lines_;  // every listed folder and its ancestors
};

struct ProtectionTables {
  // Main folders: system roots, the home folders' main folders, Linux mount and system
  // folders, the XDG base and user folders, the home trash.
  LowerCaseNameSet mainFolders;
  // Every main folder and each of its ancestors: below any other folder there is no main folder.
  LowerCaseNameSet mainFolderLines;
  // Folder names whose whole subtree is protected, matched in any letter case...
  LowerCaseNameSet sensitiveFolderNames;
  // ...and the same names exactly as written, for build recognition.
  std::unordered_set<std::string> sensitiveFolderNamesExact;
  // Credential and profile stores, and where their links lead.
  ProtectedSubtrees sensitiveSubtrees;
  // Extensions of keys, password files and Xcode projects.
  LowerCaseNameSet sensitiveExtensions;
  // Exact file names of secrets.
  LowerCaseNameSet secretFileNames;
  std::vector<std::string_view> systemPrefixes;
  // The only places anything may be moved from; each ends with "/".
  std::vector<std::string> allowedAreas;
  // The home trash folder, standardized and resolved, for the "inside the Trash" rule.
  std::string trashStandardized;
  std::string trashResolved;
  // The program's own folders besides its executable's: its data and its settings.
  std::vector<std::string> ownFolders;
  std::string ownBundle;
};

// Where the tables look: the places of one user.
struct ProtectionPlaces {
  // Both the home folder and the user database's home, resolved; either may be missing.
  std::vector<std::string> homes;
  std::string dataHome, configHome, cacheHome, stateHome;
  std::string trash;
  std::string userName;
  std::vector<std::string> ownFolders;
  std::string ownBundle;

  static ProtectionPlaces ofThisProcess();
};

// Reads the user folder files and the store links found at these places.
ProtectionTables buildProtectionTables(const ProtectionPlaces& places);

const ProtectionTables& protectionTables();

}  // namespace orvane
