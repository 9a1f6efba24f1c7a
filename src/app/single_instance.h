#pragma once

// One desktop program per user session. On the session bus the first instance owns
// org.orvane.Orvane and serves org.freedesktop.Application.Activate at /org/orvane/Orvane; a
// later start asks it to bring its window forward and ends. Without a bus, a lock file in
// $XDG_RUNTIME_DIR (else the program's data folder) keeps a second instance from starting.

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <string>

#include "core/file_lock.h"

namespace orvane::app {

inline constexpr const char* kBusName = "org.orvane.Orvane";
inline constexpr const char* kObjectPath = "/org/orvane/Orvane";

class SingleInstance final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  enum class Claim { first, otherActivated, otherRunning };

  // Becomes the instance, or (when `activateOther`) asks the running one to show its window.
  static std::unique_ptr<SingleInstance> claim(QDBusConnection bus, bool activateOther, Claim& outcome);

  static std::string lockPath();

  // Stops being the instance (the bus name and the lock file go) while the program winds down,
  // so a new start is not turned away by one that is only finishing a cleanup.
  void release();

 public slots:
  void Activate(const QVariantMap& platformData);

 signals:
  void activated();

 private:
  SingleInstance() = default;

  std::optional<QDBusConnection> bus_;  // set when the name is owned
  std::optional<FileLock> lock_;
};

}  // namespace orvane::app
