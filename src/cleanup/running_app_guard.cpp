/*
 * Compares the host's current applications with fixed identifier tables: whole and case-sensitive
 * for development applications, by lower-cased prefix for media ones. An application without an
 * identifier is skipped, so it cannot block a cleanup.
 */
#include "cleanup/running_app_guard.h"

#include <algorithm>

#include "core/text_case.h"
#include "quickclean/target_catalogue.h"

namespace orvane {

std::vector<std::string> runningDevelopmentApps(const RunningApplications& apps) {
  std::vector<std::string> names;
  for (const auto& app : apps.current()) {
    if (!app.bundleIdentifier) continue;
    for (const auto& known : kDevelopmentApps)
      if (*app.bundleIdentifier == known.bundleIdentifier) names.emplace_back(known.name);
  }
  return names;
}

std::vector<std::string> distinctNames(std::vector<std::string> names) {
  std::vector<std::string> distinct;
  for (auto& name : names)
    if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(std::move(name));
  return distinct;
}

std::optional<std::string> runningMediaApp(const RunningApplications& apps, MediaCache media) {
  // Thumbnails have no owning application to wait for.
  if (media == MediaCache::thumbnails) return std::nullopt;
  for (const auto& app : apps.current()) {
    if (!app.bundleIdentifier) continue;
    // Lowering the identifier makes the match ignore its case, which requires lower-case prefixes
    // in the table.
    const std::string identifier = lowerCased(*app.bundleIdentifier);
    for (auto prefix : kAdobeMediaBundlePrefixes)
      if (identifier.starts_with(prefix)) return app.localizedName;
  }
  return std::nullopt;
}

}  // namespace orvane
