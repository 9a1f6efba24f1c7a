/*
 * Learns whether a tray host is registered by asking the watcher service for one property, and
 * announces the first positive answer. The constructor, the service's registration and its host
 * signal all lead to check(), and only the asynchronous reply handled there sets available_.
 */
#include "platform/tray_host_watcher.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/dbus_call.h"

namespace orvane {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

}  // namespace

TrayHostWatcher::TrayHostWatcher(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), serviceWatcher_(kWatcherService, bus_, QDBusServiceWatcher::WatchForRegistration) {
  if (!bus_.isConnected()) return;
  connect(&serviceWatcher_, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatcher::check);
  // A host that registers after the watcher came up.
  bus_.connect(kWatcherService, kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
               SLOT(hostRegistered()));
  // Asked after both subscriptions, so a host that registers while this question is under way
  // still triggers another check.
  check();
}

void TrayHostWatcher::hostRegistered() { check(); }

void TrayHostWatcher::check() {
  if (available_) return;
  QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
  whenAnswered(bus_, get, this, [this](const QDBusMessage& reply) {
    // Several questions can be in flight at once; without testing available_ again, two positive
    // replies would emit the signal twice.
    if (available_ || reply.type() != QDBusMessage::ReplyMessage) return;
    if (!reply.arguments().value(0).value<QDBusVariant>().variant().toBool()) return;
    available_ = true;
    emit hostAvailable();
  });
}

}  // namespace orvane
