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

bool holds(SiblingCondition condition, const NameSet& siblings) {
  auto has = [&siblings](const char* name) { return siblings.contains(name); };
  const bool js = has("package.json");
  const bool gradle = has("build.gradle") || has("build.gradle.kts");
  switch (condition) {
    case SiblingCondition::js: return js;
    case SiblingCondition::podfile: return has("Podfile");
    case SiblingCondition::packageSwift: return has("Package.swift");
    case SiblingCondition::gradle: return gradle;
    case SiblingCondition::gradleProject:
      return gradle || has("gradlew") || has("settings.gradle") || has("settings.gradle.kts");
    case SiblingCondition::xcode:
      return anyEndsWith(siblings, ".xcodeproj") || anyEndsWith(siblings, ".xcworkspace") || has("Package.swift");
    case SiblingCondition::jsOrAppJson: return js || has("app.json");
    case SiblingCondition::none: return false;
  }
  return false;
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
  if (lowerCased(name).find("deriveddata") != std::string::npos && looksLikeDerivedData(folder))
    return matchOf(kDerivedDataRule);
  for (const auto& rule : kBuildRules)
    if (name == rule.folderName && holds(rule.condition, *siblingNames)) return matchOf(rule);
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
