#pragma once

#include <QDBusConnection>
#include <map>
#include <string>

#include "platform/notifications.h"

namespace orvane {

// org.freedesktop.Notifications on a D-Bus connection (the session bus by default). Each
// request identifier keeps the id the server last returned, sent as replaces_id, so a new
// alert for a drive replaces the one still shown. No notification service means the
// request is refused.
class DBusNotificationCenter final : public NotificationCenter {
 public:
  explicit DBusNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus());
  void add(const NotificationRequest& request,
           std::function<void(const std::optional<std::string>& error)> completion) override;
  void requestAuthorization(std::function<void(bool granted)> completion) override;

 private:
  bool serviceAvailable() const;

  QDBusConnection bus_;
  std::map<std::string, quint32> shownIDs_;
};

}  // namespace orvane
