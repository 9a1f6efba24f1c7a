/*
 * Runs dbus-daemon as a child process and takes the bus address from the first line it prints. A
 * failed start throws nothing and leaves the address empty, so check running() before connect().
 */
#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QString>
#include <string>

namespace orvane::test {

// A private session bus, started for the test and stopped after it. Services described in
// `serviceFolder` (.service files) can be started on demand.
class PrivateBus {
 public:
  explicit PrivateBus(const std::string& serviceFolder = "") {
    QString config = QStringLiteral("/usr/share/dbus-1/session.conf");
    if (!serviceFolder.empty()) {
      config = QString::fromStdString(serviceFolder + "/bus.conf");
      // The folder must exist already, as QFile makes none. The file is closed at the end of this
      // block, before the daemon reads it.
      QFile file(config);
      if (!file.open(QIODevice::WriteOnly)) return;
      file.write(("<busconfig><include>/usr/share/dbus-1/session.conf</include><servicedir>" + serviceFolder +
                  "</servicedir></busconfig>\n")
                     .c_str());
    }
    // Without forking, the daemon stays this QProcess's own child, which the destructor can kill.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    // Qt keeps connections by name, so a later bus would otherwise get the old connection back.
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  bool running() const { return !address_.isEmpty(); }
  QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address_, name); }

 private:
  QProcess daemon_;
  QString address_;
};

}  // namespace orvane::test
