#pragma once

#include <QByteArray>
#include <QObject>

namespace orvane {

// What the system tells the models about: drives coming and going, the machine waking, the
// program being brought to the front. The watcher of the host emits them; tests emit them too.
class SystemEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void mounted(const QByteArray& mountPoint);  // once per new mount point, its path as bytes
  void unmounted();
  void woke();
  void becameActive();
};

}  // namespace orvane
