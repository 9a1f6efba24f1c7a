#pragma once

// The fixed catalogue of Quick Clean categories, where their folders are, and which entries
// inside those folders belong to them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/records.h"

namespace orvane {

struct TargetCatalogue {
  // The categories in display order, built once.
  static const std::vector<Target>& all();
  // The category with this id, or null.
  static const Target* find(std::string_view id);
  // The category's folders, in order: the home folder's real path with each relative path
  // appended, except that ".cache" stands for $XDG_CACHE_HOME and a last "*" for every real
  // subfolder of a granted folder. Nothing else is checked here; every caller does its own checks.
  static std::vector<std::string> locations(const Target& target);
  // Whether a direct child of one of a contents or simulators category's folders belongs to it.
  static bool accepts(const Target& target, const std::string& child, const std::string& location,
                      const Clock& clock);
};

// Categories whose data must be managed in the owning application: measured, never cleaned in bulk.
inline constexpr std::array<std::string_view, 9> kOwnerManagedIDs{
    "sims", "appcache", "dotcache", "codexold", "android", "vms", "aimodels", "containers", "androidimages"};
bool isOwnerManaged(std::string_view id);

// Bundle-identifier prefixes of the Adobe media applications that own the audio previews.
inline constexpr std::array<std::string_view, 6> kAdobeMediaBundlePrefixes{
    "com.adobe.premiere", "com.adobe.aftereffects", "com.adobe.ame",
    "com.adobe.audition", "com.adobe.adobemediaencoder", "com.adobe.prelude"};

// Whether `file` is a media cache file directly inside `folder`, unchanged for 15 minutes.
bool isMediaCacheFile(const std::string& file, const std::string& folder, MediaCache media, const Clock& clock);

}  // namespace orvane
