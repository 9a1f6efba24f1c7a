#pragma once

// Tells the models when a drive is mounted or unmounted and when the machine wakes:
// /proc/self/mountinfo kept open and watched for POLLPRI, and logind's PrepareForSleep(false)
// on the system bus when there is one. Only mount changes that matter are told (see
// mount_changes.h): a container start must not measure and scan everything again.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/volumes.h"
#include "services/mount_info.h"
#include "services/system_events.h"

namespace orvane {

class SystemWatcher final : public SystemEvents {
  Q_OBJECT

 public:
  explicit SystemWatcher(const VolumeHost& volumes, QObject* parent = nullptr);
  ~SystemWatcher() override;

  using Folders = std::function<std::vector<std::string>()>;
  // The grants and build locations whose mounts matter; asked at every change of the table.
  void setWatchedFolders(Folders folders) { watchedFolders_ = std::move(folders); }
  // Compares the table with the one seen last and tells what matters.
  void mountTableChanged();

 public slots:
  // logind's PrepareForSleep: false means the machine has resumed.
  void handlePrepareForSleep(bool goingToSleep);

 private:
  const VolumeHost& volumes_;
  int mountTable_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<MountEntry> table_;
  Folders watchedFolders_;
};

}  // namespace orvane
