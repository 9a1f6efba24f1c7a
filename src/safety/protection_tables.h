#pragma once

// The fixed tables of the protection rules, built once on first use and never changed.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/text_case.h"

namespace orvane {

struct ProtectionTables {
  // Main folders: system roots, the home folder's main folders, Linux mount and system
  // folders, the home trash.
  LowerCaseNameSet mainFolders;
  // Folder names whose whole subtree is protected, matched in any letter case...
  LowerCaseNameSet sensitiveFolderNames;
  // ...and the same names exactly as written, for build recognition.
  std::unordered_set<std::string> sensitiveFolderNamesExact;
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
};

const ProtectionTables& protectionTables();

}  // namespace orvane
