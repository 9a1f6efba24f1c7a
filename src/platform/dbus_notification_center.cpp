/*
 * Shows alerts by sending Notify to the desktop's notification server, and answers authorization
 * questions by asking the bus daemon whether such a server exists. The calls go through
 * whenAnswered with context_ as guard, so once this object is destroyed a late reply runs no
 * handler and its completion is not called. Ids from successful replies stay in shownIDs_, where
 * the next add for the same identifier finds the one to replace.
 */
#include "platform/dbus_notification_center.h"

#include "platform/dbus_call.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace orvane {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

DBusNotificationCenter::DBusNotificationCenter(QDBusConnection bus) : bus_(std::move(bus)) {}

// Asks at most two questions in turn. An owner of the name settles it; otherwise, even after an
// error reply, the list of startable services decides, and an error there counts as false.
void DBusNotificationCenter::findService(std::function<void(bool)> completion) {
  const auto daemonCall = [](const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
  };
  whenAnswered(bus_, daemonCall(QStringLiteral("NameHasOwner")) << kService, &context_,
               [this, daemonCall, completion = std::move(completion)](const QDBusMessage& owned) mutable {
                 // The return keeps completion to one call: it runs here or is moved into the
                 // second handler, which is why the lambda is mutable.
                 if (owned.type() == QDBusMessage::ReplyMessage && owned.arguments().value(0).toBool())
                   return completion(true);
                 // A server that starts on demand has no owner until the first call.
                 whenAnswered(bus_, daemonCall(QStringLiteral("ListActivatableNames")), &context_,
                              [completion = std::move(completion)](const QDBusMessage& names) {
                                completion(names.type() == QDBusMessage::ReplyMessage &&
                                           names.arguments().value(0).toStringList().contains(kService));
                              });
               });
}

void DBusNotificationCenter::add(const NotificationRequest& request,
                                 std::function<void(const std::optional<std::string>&)> completion) {
  auto shown = shownIDs_.find(request.identifier);
  // Zero asks for a new notification; a kept id such as 7 asks the server to replace that one.
  const quint32 replaces = shown == shownIDs_.end() ? 0 : shown->second;
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("orvane"));
  if (request.defaultSound) hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // Notify fixes the order and D-Bus types of its arguments, hence quint32 for the id and qint32
  // for the timeout, where -1 leaves the display time to the server.
  call << QStringLiteral("Orvane") << replaces << QString() << QString::fromStdString(request.title)
       << QString::fromStdString(request.body) << QStringList() << hints << qint32(-1);
  // Sending starts a server that is only activatable; with none at all the bus says so.
  whenAnswered(bus_, call, &context_, [this, identifier = request.identifier, completion = std::move(completion)](const QDBusMessage& reply) {
    // A failed call leaves shownIDs_ untouched, so the next add still sends the earlier id.
    if (reply.type() != QDBusMessage::ReplyMessage) {
      const bool noService = !bus_.isConnected() || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown");
      completion(noService ? std::string("No notification service is running.") : reply.errorMessage().toStdString());
      return;
    }
    // Servers may hand out a new id when replacing: keep the one returned.
    shownIDs_[identifier] = reply.arguments().value(0).toUInt();
    completion(std::nullopt);
  });
}

void DBusNotificationCenter::requestAuthorization(std::function<void(bool)> completion) {
  findService(std::move(completion));
}

// Nothing is cached: asking again follows a server that has appeared or gone since.
void DBusNotificationCenter::authorizationStatus(std::function<void(NotificationAuthorization)> completion) {
  findService([completion = std::move(completion)](bool available) {
    completion(available ? NotificationAuthorization::authorized : NotificationAuthorization::denied);
  });
}

}  // namespace orvane
