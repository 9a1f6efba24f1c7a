/*
 * Gives a D-Bus reply one route to its handler: a watcher while the call is pending, or a zero
 * timer when it has already finished, both bound to the context.
 */
#include "platform/dbus_call.h"

#include <QDBusPendingCallWatcher>
#include <QTimer>

namespace orvane {

void whenAnswered(QDBusConnection& bus, const QDBusMessage& call, QObject* context,
                  std::function<void(const QDBusMessage& reply)> handle) {
  QDBusPendingCall pending = bus.asyncCall(call);
  // A watcher never signals a call that failed before it was sent.
  if (pending.isFinished()) {
    QTimer::singleShot(0, context, [pending, handle = std::move(handle)] { handle(pending.reply()); });
    return;
  }
  auto* watcher = new QDBusPendingCallWatcher(pending, context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                   [handle = std::move(handle)](QDBusPendingCallWatcher* answered) {
                     // The watcher is a child of the context, so without this it would stay until
                     // the context goes.
                     answered->deleteLater();
                     handle(answered->reply());
                   });
}

}  // namespace orvane
