#include "app/single_instance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <cerrno>
#include <cstdlib>

#include "core/locations.h"
#include "core/paths.h"

namespace orvane::app {

std::string SingleInstance::lockPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr && runtime[0] == '/' ? std::string(runtime) : processHome();
  return appendComponent(folder, "orvane-window.lock");
}

std::unique_ptr<SingleInstance> SingleInstance::claim(QDBusConnection bus, bool activateOther, Claim& outcome) {
  std::unique_ptr<SingleInstance> instance(new SingleInstance);
  if (bus.isConnected()) {
    // The object first, so an activation that arrives right after the name is served.
    bus.registerObject(QString::fromLatin1(kObjectPath), instance.get(), QDBusConnection::ExportAllSlots);
    const auto owned = bus.interface()->registerService(QString::fromLatin1(kBusName),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (owned.isValid() && owned.value() == QDBusConnectionInterface::ServiceRegistered) {
      instance->bus_.emplace(bus);
      outcome = Claim::first;
      return instance;
    }
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    if (!activateOther) {
      outcome = Claim::otherRunning;
      return nullptr;
    }
    // Nothing is shown yet, so waiting here for the answer blocks no window.
    QDBusMessage activate = QDBusMessage::createMethodCall(QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("Activate"));
    activate << QVariantMap();
    const QDBusMessage reply = bus.call(activate, QDBus::Block, 10'000);
    outcome = reply.type() == QDBusMessage::ReplyMessage ? Claim::otherActivated : Claim::otherRunning;
    return nullptr;
  }
  auto lock = FileLock::take(lockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
  if (!lock) {
    // Only a lock held by another instance stops the start; a lock that cannot be made does not.
    if (lock.error().code == EWOULDBLOCK) {
      outcome = Claim::otherRunning;
      return nullptr;
    }
  } else {
    instance->lock_.emplace(std::move(lock).value());
  }
  outcome = Claim::first;
  return instance;
}

void SingleInstance::release() {
  if (bus_) {
    bus_->unregisterObject(QString::fromLatin1(kObjectPath));
    // Sent without waiting for the answer: the main thread never waits on the bus.
    QDBusMessage give = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
    give << QString::fromLatin1(kBusName);
    bus_->send(give);
    bus_.reset();
  }
  lock_.reset();
}

void SingleInstance::Activate(const QVariantMap&) { emit activated(); }

}  // namespace orvane::app
