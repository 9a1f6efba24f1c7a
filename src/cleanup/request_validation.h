#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/records.h"
#include "platform/running_applications.h"

namespace orvane {

// Re-derives from the file system as it is now that a request still means what its rule
// says; nothing when it is valid, otherwise the sentence for the user. Never throws.
std::optional<std::string> validateRequest(const CleanupRequest& request, const RunningApplications& apps,
                                           const Clock& clock);

namespace sentences {
inline constexpr std::string_view accessRemoved = "Folder access was removed.";
inline constexpr std::string_view outsideExpectedFolder =
    "This item is outside its expected folder or the path was redirected.";
inline constexpr std::string_view closeBuildApps = "Close Xcode, Android Studio and Simulator before reviewing build files.";
inline constexpr std::string_view buildRuleChanged = "The item no longer matches the reviewed build rule.";
inline constexpr std::string_view ownerManaged = "This category requires management in its owning app.";
inline constexpr std::string_view closeDevelopmentApps = "Close development apps before reviewing these caches.";
inline constexpr std::string_view categoryMismatch = "The item no longer matches the selected cache category.";
inline constexpr std::string_view personalData =
    "This item is classified as personal or protected data. Manage it in your file manager or its owning app.";
std::string closeMediaApp(std::string_view name);
}  // namespace sentences

}  // namespace orvane
