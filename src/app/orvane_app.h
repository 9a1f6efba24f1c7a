#pragma once

// The desktop program's composition root: every host service and model is created here,
// once, and lives exactly as long as this object. Nothing is a hidden static.

#include <QObject>
#include <memory>

#include "app/command_line.h"
#include "buildfiles/build_state.h"
#include "cleanup/cleanup_coordinator.h"
#include "platform/dbus_notification_center.h"
#include "platform/freedesktop_trash.h"
#include "platform/linux_volumes.h"
#include "platform/linux_workspace.h"
#include "platform/proc_running_applications.h"
#include "platform/xdg_autostart_login_item.h"
#include "services/access.h"
#include "services/app_state.h"
#include "services/qt_settings_store.h"
#include "services/system_watcher.h"
#include "ui/main_window.h"
#include "ui/qt_folder_picker.h"

namespace orvane::app {

class OrvaneApp final : public QObject {
  Q_OBJECT

 public:
  explicit OrvaneApp(const Options& options);
  ~OrvaneApp() override;

  void showMainWindow();

 private:
  void applicationStateChanged(Qt::ApplicationState state);
  void quitWhenIdle();

  QtSettingsStore settings_;
  QtFolderPicker picker_;
  Access access_{settings_, picker_};
  LinuxVolumeHost volumes_;
  ProcRunningApplications apps_;
  FreedesktopTrash trash_;
  CleanupCoordinator cleanup_{CleanupServices{apps_, systemClock(), trash_}};
  DBusNotificationCenter notifications_;
  XdgAutostartLoginItem loginItem_;
  SystemWatcher events_{volumes_};
  LinuxWorkspace workspace_;
  std::unique_ptr<AppState> state_;
  std::unique_ptr<BuildState> builds_;
  QPointer<MainWindow> window_;
};

}  // namespace orvane::app
