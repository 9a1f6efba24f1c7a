#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "platform/running_applications.h"

namespace orvane {

struct DevelopmentApp {
  std::string_view bundleIdentifier;
  std::string_view name;
};

inline constexpr std::array<DevelopmentApp, 3> kDevelopmentApps{{
    {"com.apple.dt.Xcode", "Xcode"},
    {"com.google.android.studio", "Android Studio"},
    {"com.apple.iphonesimulator", "Simulator"},
}};

// The names of the running development applications, in the host's order (twice when two run).
std::vector<std::string> runningDevelopmentApps(const RunningApplications& apps);

// The same names, each once, in the order first met: what a banner names (an application
// runs as several processes).
std::vector<std::string> distinctNames(std::vector<std::string> names);

// The name of the first running application that owns the media cache, if any.
std::optional<std::string> runningMediaApp(const RunningApplications& apps, MediaCache media);

}  // namespace orvane
