#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/records.h"
#include "platform/notifications.h"
#include "services/settings_store.h"

namespace orvane {

inline constexpr std::string_view kLowSpaceNotificationsKey = "lowSpaceNotifications";
inline constexpr std::int64_t kLowSpaceBytes = 30'000'000'000;
inline constexpr double kLowSpaceRatio = 0.1;
inline constexpr double kAlertWindowSeconds = 43'200;

std::string lastAlertKey(const Drive& drive);

// Posts a notification for every low drive not alerted in the last 12 hours, when alerts are on.
void checkLowSpace(const std::vector<Drive>& drives, SettingsStore& settings, NotificationCenter& notifications,
                   const Clock& clock);

// Remembers when an alert was accepted; a refused request stores nothing.
void recordAlertTime(SettingsStore& settings, const std::string& key, const std::optional<std::string>& error,
                     const Clock& clock);

}  // namespace orvane
