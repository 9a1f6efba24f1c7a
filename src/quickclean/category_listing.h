#pragma once

#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/records.h"

namespace orvane {

// Turns the selected categories into cleanup requests, one per unit to move; whatever cannot
// be listed becomes a blocked line instead. Moves nothing.
CleanupInput listCategories(const std::vector<Target>& targets, const Clock& clock);

namespace sentences {
inline constexpr std::string_view bulkUnavailable =
    "Use the owning app or Explore to inspect this category. Bulk cleanup is unavailable.";
inline constexpr std::string_view folderAccessIsRequired = "Folder access is required.";
inline constexpr std::string_view cannotList = "Cannot list this category: ";
inline constexpr std::string_view redirectedCache = "Cache location is redirected through a symbolic link.";
}  // namespace sentences

}  // namespace orvane
