/*
 * Recognises build output mostly from names. matchBuildFolder refuses sensitive names, then tries
 * derived data, the rule table and the folder's cache tag, and the first match decides. The
 * helpers work on sets of names already listed, so the caller can list a parent once and pass its
 * names for each child.
 */
#include "safety/build_recognition.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text_case.h"
#include "safety/build_rules.h"
#include "safety/cache_tag.h"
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

bool holds(const SiblingCondition& condition, const NameSet& siblings) {
  for (auto name : condition.names)
    if (!name.empty() && siblings.contains(std::string(name))) return true;
  // Every name ends with an empty suffix, so without the test one would match any folder that has
  // siblings.
  for (auto suffix : condition.suffixes)
    if (!suffix.empty() && anyEndsWith(siblings, suffix)) return true;
  return false;
}

bool isNamed(const BuildRuleRow& rule, std::string_view name) {
  return !name.empty() && std::find(rule.folderNames.begin(), rule.folderNames.end(), name) != rule.folderNames.end();
}

BuildMatch matchOf(const BuildRuleRow& row) { return BuildMatch{std::string(row.kind), row.verdict, std::string(row.what)}; }

}  // namespace

// An empty folder counts as derived data, so this answer means little without the name check that
// matchBuildFolder makes first.
bool looksLikeDerivedData(const std::string& folder) {
  const NameSet names = childNames(folder);
  if (names.empty()) return true;
  // A project file or a .git beside the marker suggests a source folder, so the marker alone no
  // longer decides; the children are still examined.
  if (holdsMarker(names) && !anyEndsWith(names, ".xcodeproj") && !names.contains(".git")) return true;
  int examined = 0;
  for (const auto& name : names) {
    if (name.starts_with(".")) continue;
    // Tested before counting: with 13 visible children, 12 are listed and the 13th ends the
    // search. Hidden ones use up no turn.
    if (examined == kDerivedDataChildrenExamined) return false;
    ++examined;
    if (holdsMarker(childNames(appendComponent(folder, name)))) return true;
  }
  return false;
}

bool mayBeNamedBuildFolder(std::string_view name) {
  if (lowerCased(name).find("deriveddata") != std::string::npos) return true;
  return std::any_of(kBuildRules.begin(), kBuildRules.end(), [name](const BuildRuleRow& rule) { return isNamed(rule, name); });
}

std::optional<BuildMatch> matchBuildFolder(const std::string& folder, const NameSet* siblingNames,
                                           std::optional<bool> tagged) {
  const std::string name(lastComponent(folder));
  // Exact, case-sensitive here, and before any listing.
  if (protectionTables().sensitiveFolderNamesExact.contains(name)) return std::nullopt;

  // Declared outside the block because siblingNames may point to it until the function returns.
  NameSet listed;
  if (!siblingNames) {
    listed = childNames(std::string(parentPath(folder)));
    siblingNames = &listed;
  }
  if (lowerCased(name).find("deriveddata") != std::string::npos && looksLikeDerivedData(folder))
    return matchOf(kDerivedDataRule);
  for (const auto& rule : kBuildRules)
    if (isNamed(rule, name) && holds(rule.condition, *siblingNames)) return matchOf(rule);
  // A given answer, even false, saves reading the tag from disk.
  if (tagged ? *tagged : tagsItselfAsCache(folder)) return matchOf(kTaggedCacheRule);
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
