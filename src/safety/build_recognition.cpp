#include "safety/build_recognition.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text_case.h"
#include "safety/build_rules.h"
#include "safety/protection_tables.h"

namespace orvane {
namespace {

constexpr int kDerivedDataChildrenExamined = 12;

bool holdsMarker(const NameSet& names) {
  return std::any_of(kDerivedDataMarkers.begin(), kDerivedDataMarkers.end(),
                     [&names](std::string_view marker) { return names.contains(std::string(marker)); });
}

bool anyEndsWith(const NameSet& names, std::string_view suffix) {
  return std::any_of(names.begin(), names.end(), [suffix](const std::string& name) { return name.ends_with(suffix); });
}

ProjectMarkers markersOf(const NameSet& siblings) {
  ProjectMarkers markers;
  markers.js = siblings.contains("package.json");
  markers.gradle = siblings.contains("build.gradle") || siblings.contains("build.gradle.kts");
  markers.xcode = anyEndsWith(siblings, ".xcodeproj") || anyEndsWith(siblings, ".xcworkspace") ||
                  siblings.contains("Package.swift");
  return markers;
}

// The condition of rules 2–13, by their position in kBuildRules.
bool ruleApplies(std::size_t index, const ProjectMarkers& m, const NameSet& siblings) {
  switch (index) {
    case 0: return m.js;                                  // node_modules
    case 1: return siblings.contains("Podfile");          // Pods
    case 2: return siblings.contains("Package.swift");    // .build
    case 3:                                               // .gradle
      return m.gradle || siblings.contains("gradlew") || siblings.contains("settings.gradle") ||
             siblings.contains("settings.gradle.kts");
    case 4: return m.gradle;                              // build: Android
    case 5: return m.gradle;                              // .cxx
    case 6: return m.xcode;                               // build: Xcode
    case 7: return m.js;                                  // build: web
    case 8: return m.js;                                  // .next
    case 9: return m.js;                                  // .turbo
    case 10: return m.js || siblings.contains("app.json");  // .expo
    case 11: return m.js;                                 // dist
    default: return false;
  }
}

BuildMatch matchOf(const BuildRuleRow& row) { return BuildMatch{std::string(row.kind), row.verdict, std::string(row.what)}; }

}  // namespace

bool looksLikeDerivedData(const std::string& folder) {
  const NameSet names = childNames(folder);
  if (names.empty()) return true;
  if (holdsMarker(names) && !anyEndsWith(names, ".xcodeproj") && !names.contains(".git")) return true;
  int examined = 0;
  for (const auto& name : names) {
    if (name.starts_with(".")) continue;
    if (examined == kDerivedDataChildrenExamined) return false;
    ++examined;
    if (holdsMarker(childNames(appendComponent(folder, name)))) return true;
  }
  return false;
}

std::optional<BuildMatch> matchBuildFolder(const std::string& folder, const NameSet* siblingNames) {
  const std::string name(lastComponent(folder));
  // Exact, case-sensitive here, and before any listing.
  if (protectionTables().sensitiveFolderNamesExact.contains(name)) return std::nullopt;

  NameSet listed;
  if (!siblingNames) {
    listed = childNames(std::string(parentPath(folder)));
    siblingNames = &listed;
  }
  const ProjectMarkers markers = markersOf(*siblingNames);

  if (lowerCased(name).find("deriveddata") != std::string::npos && looksLikeDerivedData(folder))
    return matchOf(kDerivedDataRule);
  for (std::size_t i = 0; i < kBuildRules.size(); ++i)
    if (name == kBuildRules[i].folderName && ruleApplies(i, markers, *siblingNames)) return matchOf(kBuildRules[i]);
  return std::nullopt;
}

std::vector<Finding> markReleaseArchives(std::vector<Finding> findings) {
  for (auto& finding : findings) {
    if (!finding.isArchive) continue;
    finding.verdict = Verdict::keep;
    finding.selectable = false;
    finding.what = "Release archive: may contain unique debug symbols or distributed builds. Manage in Xcode Organizer.";
  }
  return findings;
}

}  // namespace orvane
