/*
 * Asks for a notification for each drive that is low and was not alerted recently. The time is
 * stored from the request's callback under the key that the next check reads, so a refused request
 * leaves the drive due.
 */
#include "services/low_space_alerts.h"

#include "core/byte_text.h"

namespace orvane {
namespace {

double secondsSinceEpoch(WallTime time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }

bool isLow(const DiskInfo& info) {
  // Either limit is enough: 50 GB free of 1 TB is above 30 GB, but its ratio of 0.05 is below 0.1.
  // The division needs a total above zero, which checkLowSpace tests first.
  return info.free < kLowSpaceBytes || static_cast<double>(info.free) / static_cast<double>(info.total) < kLowSpaceRatio;
}

}  // namespace

std::string lastAlertKey(const Drive& drive) { return "lastLowSpaceAlert-" + drive.name; }

void checkLowSpace(const std::vector<Drive>& drives, SettingsStore& settings, NotificationCenter& notifications,
                   const Clock& clock) {
  // A setting that was never stored ends here too, as an empty optional does not equal true.
  if (settings.readBool(std::string(kLowSpaceNotificationsKey)) != true) return;
  for (const auto& drive : drives) {
    if (drive.info.total <= 0 || !isLow(drive.info)) continue;
    const std::string key = lastAlertKey(drive);
    const double last = settings.readDouble(key).value_or(0);
    if (!(secondsSinceEpoch(clock.now()) - last > kAlertWindowSeconds)) continue;
    const std::string name = drive.isMac ? "Your Computer" : drive.name;
    NotificationRequest request{key, name + " is almost full",
                                "Only " + byteText(drive.info.free) + " left. Open Orvane to review storage.", true};
    // `settings` and `clock` are held by reference and must live until the callback has run; `key`
    // is copied because it ends with this pass of the loop.
    notifications.add(request, [&settings, &clock, key](const std::optional<std::string>& error) {
      recordAlertTime(settings, key, error, clock);
    });
  }
}

void recordAlertTime(SettingsStore& settings, const std::string& key, const std::optional<std::string>& error,
                     const Clock& clock) {
  if (!error) settings.writeDouble(key, secondsSinceEpoch(clock.now()));
}

}  // namespace orvane
