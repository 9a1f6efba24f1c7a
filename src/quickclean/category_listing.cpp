/*
 * Sorts the selected categories into cleanup requests and blocked lines. An owner-managed category
 * is blocked as a whole and an ungranted location on its own, while listLocation adds the requests
 * for the rest. A failure at one location becomes a blocked line and does not stop the others.
 */
#include "quickclean/category_listing.h"

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "quickclean/target_catalogue.h"

namespace orvane {
namespace {

// Lists one location of a category; nothing on success, else the reason it cannot be listed.
std::optional<std::string> listLocation(const Target& target, const std::string& location, const Clock& clock,
                                        std::vector<CleanupRequest>& requests) {
  const std::string standard = standardized(location);
  // The two forms differ when a link redirects the location, so it is refused before its names are
  // read.
  if (resolved(standard) != standard) return std::string(sentences::redirectedCache);
  if (auto stat = statPath(standard); !stat) {
    // A missing folder holds nothing to clean, so it counts as success and adds no blocked line.
    if (stat.error().isNoSuchFile()) return std::nullopt;
    return stat.error().description;
  }
  if (target.kind == CleanKind::whole) {
    // The location itself is the unit here, so its parent fills the field that holds the location
    // for child units.
    requests.push_back({location, std::string(parentPath(location)), CacheRule{target.id}});
    return std::nullopt;
  }
  auto names = listNames(standard);
  if (!names) return names.error().description;
  for (const auto& name : names.value()) {
    std::string child = appendComponent(location, name);
    if (TargetCatalogue::accepts(target, child, location, clock))
      requests.push_back({std::move(child), location, CacheRule{target.id}});
  }
  return std::nullopt;
}

}  // namespace

CleanupInput listCategories(const std::vector<Target>& targets, const Clock& clock) {
  CleanupInput input;
  for (const auto& target : targets) {
    if (isOwnerManaged(target.id)) {
      input.blocked.push_back({target.title, std::string(sentences::bulkUnavailable)});
      continue;
    }
    for (const auto& location : TargetCatalogue::locations(target)) {
      if (!GrantedPaths::shared().contains(location)) {
        input.blocked.push_back({location, std::string(sentences::folderAccessIsRequired)});
        continue;
      }
      if (auto failure = listLocation(target, location, clock, input.requests))
        input.blocked.push_back({location, std::string(sentences::cannotList) + *failure});
    }
  }
  return input;
}

}  // namespace orvane
