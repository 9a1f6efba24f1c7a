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
  // Once per new mount point that is a drive or holds or lies inside a grant or build
  // location, its path as bytes.
  void mounted(const QByteArray& mountPoint);
  // Such a mount went, or the drive list changed without a new mount point of its own.
  void unmounted();
  void woke();
  void becameActive();
};

}  // namespace orvane
