#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

namespace orvane {

// Tells when the desktop can show a tray icon: a StatusNotifierWatcher on the session bus that
// has a host registered. Qt asks this once per process and keeps the answer, so nothing may
// touch the tray before `hostAvailable` has been emitted. Watches for a watcher or a host that
// appears later (a panel that starts after the program). Never blocks: every call is
// asynchronous.
class TrayHostWatcher final : public QObject {
  Q_OBJECT

 public:
  explicit TrayHostWatcher(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  bool available() const { return available_; }

 signals:
  // Emitted once, the first time a host is known.
  void hostAvailable();

 private slots:
  void hostRegistered();

 private:
  void check();

  QDBusConnection bus_;
  QDBusServiceWatcher serviceWatcher_;
  bool available_ = false;
};

}  // namespace orvane
