#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <map>
#include <string>

#include "platform/notifications.h"

namespace orvane {

// org.freedesktop.Notifications on a D-Bus connection (the session bus by default). Each
// request identifier keeps the id the server last returned, sent as replaces_id, so a new
// alert for a drive replaces the one still shown. No notification service means the
// request is refused. Nothing here waits for the bus: every call is asynchronous. A desktop
// has no per-program permission to ask for, so authorised means a notification server is
// running or can be started, and denied means there is none.
class DBusNotificationCenter final : public NotificationCenter {
 public:
  explicit DBusNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus());
  void add(const NotificationRequest& request,
           std::function<void(const std::optional<std::string>& error)> completion) override;
  void requestAuthorization(std::function<void(bool granted)> completion) override;
  void authorizationStatus(std::function<void(NotificationAuthorization)> completion) override;

 private:
  // Tells whether a notification server is running or can be started on demand.
  void findService(std::function<void(bool available)> completion);

  QDBusConnection bus_;
  std::map<std::string, quint32> shownIDs_;
  QObject context_;
};

}  // namespace orvane
