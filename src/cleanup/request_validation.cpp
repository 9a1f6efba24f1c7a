/*
 * Judges a cleanup request in two stages: path checks common to every request, then one validator
 * chosen by the alternative that request.rule holds. An empty optional lets the request go on; a
 * string is the refusal, and the first one found ends the work. The common stage must run first,
 * because the validators rely on an item that is granted, strictly inside its root and unchanged
 * by link resolution.
 */
#include "cleanup/request_validation.h"

#include <algorithm>

#include "cleanup/running_app_guard.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "quickclean/target_catalogue.h"
#include "safety/build_recognition.h"
#include "safety/path_description.h"
#include "safety/protection.h"

namespace orvane {

namespace sentences {
std::string closeMediaApp(std::string_view name) { return "Close " + std::string(name) + " before reviewing its cache."; }
}  // namespace sentences

namespace {

using Answer = std::optional<std::string>;

Answer refuse(std::string_view sentence) { return std::string(sentence); }

Answer validateBuild(const CleanupRequest& request, const BuildRule& rule, const RunningApplications& apps) {
  if (!runningDevelopmentApps(apps).empty()) return refuse(sentences::closeBuildApps);
  // The folder is matched afresh, so one that now matches a build rule of another kind is refused
  // like one that matches none.
  auto match = matchBuildFolder(request.url);
  if (!match || match->kind != rule.kind) return refuse(sentences::buildRuleChanged);
  return std::nullopt;
}

Answer validateCache(const CleanupRequest& request, const CacheRule& rule, const RunningApplications& apps,
                     const Clock& clock) {
  const Target* target = TargetCatalogue::find(rule.targetID);
  // A target ID the catalogue does not know gets the same refusal as an owner-managed one.
  if (!target || isOwnerManaged(rule.targetID)) return refuse(sentences::ownerManaged);
  if (!target->media) {
    if (!runningDevelopmentApps(apps).empty()) return refuse(sentences::closeDevelopmentApps);
  } else if (auto owner = runningMediaApp(apps, *target->media)) {
    return sentences::closeMediaApp(*owner);
  }

  const auto locations = TargetCatalogue::locations(*target);
  // For a whole target the item itself must be a catalogue location; for other kinds its root must
  // be. With location /h/c, a whole request has url /h/c, while another kind has root /h/c and url
  // /h/c/a.
  const std::string& unit = target->kind == CleanKind::whole ? request.url : request.root;
  const std::string unitText = pathText(standardized(unit));
  const bool known = std::any_of(locations.begin(), locations.end(),
                                 [&unitText](const std::string& location) { return pathText(location) == unitText; });
  if (!known) return refuse(sentences::categoryMismatch);
  if (!TargetCatalogue::accepts(*target, request.url, request.root, clock)) return refuse(sentences::categoryMismatch);
  return std::nullopt;
}

Answer validateManual(const CleanupRequest& request) {
  // An item that does not exist is described as a non-folder.
  const Existence item = existence(request.url);
  const bool isFolder = item.exists && item.isDirectory;
  if (describePath(request.url, isFolder).verdict == Verdict::keep) return refuse(sentences::personalData);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> validateRequest(const CleanupRequest& request, const RunningApplications& apps,
                                           const Clock& clock) {
  if (!GrantedPaths::shared().contains(request.url)) return refuse(sentences::accessRemoved);
  const std::string item = standardized(request.url);
  const std::string base = standardized(request.root);
  // Strictly inside: an item equal to its root is refused.
  if (!isStrictlyInside(item, base)) return refuse(sentences::outsideExpectedFolder);
  if (resolved(base) != base) return refuse(sentences::outsideExpectedFolder);
  if (resolved(item) != item) return refuse(sentences::outsideExpectedFolder);
  // Both forms are the same path here, since the check above showed that resolving changes
  // nothing.
  if (auto reason = protectionReason(PathForms{item, item})) return reason;

  if (const auto* rule = std::get_if<BuildRule>(&request.rule)) return validateBuild(request, *rule, apps);
  if (const auto* rule = std::get_if<CacheRule>(&request.rule)) return validateCache(request, *rule, apps, clock);
  return validateManual(request);
}

}  // namespace orvane
