#include "platform/dbus_notification_center.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace orvane {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

DBusNotificationCenter::DBusNotificationCenter(QDBusConnection bus) : bus_(std::move(bus)) {}

bool DBusNotificationCenter::serviceAvailable() const {
  if (!bus_.isConnected()) return false;
  QDBusConnectionInterface* daemon = bus_.interface();
  if (!daemon) return false;
  if (daemon->isServiceRegistered(kService).value()) return true;
  // A server that starts on demand is not registered until the first call.
  return daemon->activatableServiceNames().value().contains(kService);
}

void DBusNotificationCenter::add(const NotificationRequest& request,
                                 std::function<void(const std::optional<std::string>&)> completion) {
  if (!serviceAvailable()) {
    completion(std::string("No notification service is running."));
    return;
  }
  auto shown = shownIDs_.find(request.identifier);
  const quint32 replaces = shown == shownIDs_.end() ? 0 : shown->second;
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("orvane"));
  if (request.defaultSound) hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << QStringLiteral("Orvane") << replaces << QString() << QString::fromStdString(request.title)
       << QString::fromStdString(request.body) << QStringList() << hints << qint32(-1);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [this, identifier = request.identifier, completion = std::move(completion)](QDBusPendingCallWatcher* w) {
                     QDBusPendingReply<quint32> reply = *w;
                     w->deleteLater();
                     if (reply.isError()) {
                       completion(reply.error().message().toStdString());
                       return;
                     }
                     // Servers may hand out a new id when replacing: keep the one returned.
                     shownIDs_[identifier] = reply.value();
                     completion(std::nullopt);
                   });
}

void DBusNotificationCenter::requestAuthorization(std::function<void(bool)> completion) {
  completion(serviceAvailable());
}

}  // namespace orvane
