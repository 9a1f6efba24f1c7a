/*
 * Decides whether a location is refused and returns the sentence of the first rule that matches.
 * The shorter overloads of protectionReason fill in what the caller lacks, first the path forms,
 * then the tables, then the component facts, and all end in the last one, which holds the rules.
 * Main folders, sensitive names and stores are tested in both the standardized and the resolved
 * form, so a link into a protected folder is caught too. The system and allowed area rules look
 * only at where the path really leads.
 */
#include "safety/protection.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/text_case.h"
#include "safety/protection_tables.h"

namespace orvane {

namespace sentences {
std::string insideSensitiveFolder(std::string_view component) {
  return "It's inside \u201C" + std::string(component) + "\u201D, which holds keys, passwords or version history.";
}
std::string looksLikeSecret(std::string_view name) {
  return "\u201C" + std::string(name) + "\u201D looks like a signing key, password file or Xcode project.";
}
}  // namespace sentences

bool isTopDirectoryTrashName(std::string_view name) {
  constexpr std::string_view prefix = ".trash-";
  // At least one digit must follow the prefix: .Trash-1000 passes, while .Trash- and .Trash-1a do
  // not.
  if (name.size() <= prefix.size() || !equalsLowerCased(name.substr(0, prefix.size()), prefix)) return false;
  return std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// The first component of `path` that marks a protected subtree: a sensitive folder name, a
// top-directory trash, or the home trash folder when the path lies inside it.
std::optional<std::string_view> sensitiveComponent(const ProtectionTables& tables, std::string_view path,
                                                   std::string_view trash) {
  const bool insideTrash = isStrictlyInside(path, trash);
  std::optional<std::string_view> found;
  forEachPathName(path, [&](std::string_view name) {
    // The names are views into the path, so pointers show where a component ends. With trash
    // /home/a/T, the component ending at offset 9 is the trash folder itself, whatever its name.
    const bool endsTrashFolder = insideTrash && name.data() + name.size() == path.data() + trash.size();
    if (tables.sensitiveFolderNames.contains(name) || isTopDirectoryTrashName(name) || endsTrashFolder) found = name;
    // The walk is told to stop at the first hit, so the outermost marker is the one named to the
    // user.
    return !found;
  });
  return found;
}

bool startsWithAny(std::string_view text, const auto& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [text](std::string_view prefix) { return text.starts_with(prefix); });
}

}  // namespace

std::optional<std::string> protectionReason(std::string_view location) {
  return protectionReason(pathForms(location));
}

VolumeFact volumeFact(const std::optional<bool>& isMountRoot) {
  // A missing reading becomes unknown rather than ask, so the rules go on without querying the
  // file system again.
  if (!isMountRoot) return VolumeFact::unknown;
  return *isMountRoot ? VolumeFact::yes : VolumeFact::no;
}

std::optional<std::string> protectionReason(const PathForms& forms, VolumeFact volume) {
  return protectionReason(forms, protectionTables(), volume);
}

std::optional<std::string> protectionReason(const PathForms& forms, const ProtectionTables& tables, VolumeFact volume) {
  // The facts hold views into the forms and the tables, so both must outlive them.
  ComponentFacts facts;
  facts.mainFolder = tables.mainFolders.contains(forms.resolved) || tables.mainFolders.contains(forms.standardized);
  facts.sensitiveComponent = sensitiveComponent(tables, forms.standardized, tables.trashStandardized);
  if (!facts.sensitiveComponent) facts.sensitiveComponent = sensitiveComponent(tables, forms.resolved, tables.trashResolved);
  facts.store = tables.sensitiveSubtrees.find(forms.standardized);
  if (!facts.store) facts.store = tables.sensitiveSubtrees.find(forms.resolved);
  return protectionReason(forms, tables, volume, facts);
}

std::optional<std::string> protectionReason(const PathForms& forms, const ProtectionTables& tables, VolumeFact volume,
                                            const ComponentFacts& facts) {
  const std::string& standard = forms.standardized;
  const std::string& res = forms.resolved;

  // Answered before the volume question, so a main folder needs no file system query.
  if (facts.mainFolder) return std::string(sentences::mainFolder);

  // Only a definite yes refuses here; if the query gives no answer, the remaining rules still
  // decide.
  if (volume == VolumeFact::ask) volume = volumeFact(isVolume(res));
  if (volume == VolumeFact::yes) return std::string(sentences::wholeDrive);

  if (facts.sensitiveComponent) return sentences::insideSensitiveFolder(*facts.sensitiveComponent);
  if (facts.store) return sentences::insideSensitiveFolder(*facts.store);

  // The name comes from the standardized form, so a link is judged by its own name and not by its
  // target's.
  std::string_view name = lastComponent(standard);
  std::string_view extension = pathExtension(name);
  // Package data is spared the extension test alone: a cert.pem there passes this step, but a
  // .netrc is still refused. The prefix test also catches names the table does not list, such as
  // .env.staging.
  if ((!facts.packageData && !extension.empty() && tables.sensitiveExtensions.contains(extension)) ||
      tables.secretFileNames.contains(name) ||
      (name.size() >= 5 && equalsLowerCased(name.substr(0, 5), ".env.")))
    return sentences::looksLikeSecret(name);

  // This rule and the next both refuse, and their order picks the sentence: /usr/x belongs to the
  // system, /srv/x is outside the allowed areas.
  if (startsWithAny(res, tables.systemPrefixes)) return std::string(sentences::belongsToSystem);
  if (!startsWithAny(res, tables.allowedAreas)) return std::string(sentences::outsideAllowedAreas);
  // This is a plain text prefix, so any name in /Applications that begins with Xcode is covered,
  // along with its contents.
  if (res.starts_with("/Applications/Xcode")) return std::string(sentences::xcodeOrSelf);
  if (!tables.ownBundle.empty() && isInside(res, tables.ownBundle)) return std::string(sentences::xcodeOrSelf);
  if (std::any_of(tables.ownFolders.begin(), tables.ownFolders.end(),
                  [&](const std::string& own) { return isInside(standard, own) || isInside(res, own); }))
    return std::string(sentences::xcodeOrSelf);
  return std::nullopt;
}

}  // namespace orvane
