#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>

namespace orvane {

// Sends a D-Bus call without waiting and runs `handle` with its reply (or error) later, from
// the event loop, unless `context` is gone by then. A call that fails at once (no bus) is
// answered the same way.
void whenAnswered(QDBusConnection& bus, const QDBusMessage& call, QObject* context,
                  std::function<void(const QDBusMessage& reply)> handle);

}  // namespace orvane
