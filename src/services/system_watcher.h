#pragma once

// Tells the models when a drive is mounted or unmounted and when the machine wakes:
// /proc/self/mountinfo kept open and watched for POLLPRI, and logind's PrepareForSleep(false)
// on the system bus when there is one.

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <set>
#include <string>

#include "platform/volumes.h"
#include "services/system_events.h"

namespace orvane {

class SystemWatcher final : public SystemEvents {
  Q_OBJECT

 public:
  explicit SystemWatcher(const VolumeHost& volumes, QObject* parent = nullptr);
  ~SystemWatcher() override;

 public slots:
  // logind's PrepareForSleep: false means the machine has resumed.
  void handlePrepareForSleep(bool goingToSleep);

 private:
  void mountTableChanged();
  std::set<std::string> mountPoints() const;

  const VolumeHost& volumes_;
  int mountTable_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::set<std::string> known_;
};

}  // namespace orvane
