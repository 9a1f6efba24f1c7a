#pragma once

// The desktop program's composition root: every host service and model is created here,
// once, and lives exactly as long as this object. Nothing is a hidden static.
//
// Lifecycle: an ordinary start shows the window; a login start shows none and keeps to the
// tray, or shows the window minimised when no tray host appears in time. Closing the last
// window keeps the program running only while its tray icon is shown, so it is never left
// running with no way back. Quitting hides the windows, cancels a review and waits only for a
// running cleanup.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>

#include "app/command_line.h"
#include "buildfiles/build_state.h"
#include "cleanup/cleanup_coordinator.h"
#include "platform/dbus_notification_center.h"
#include "platform/freedesktop_trash.h"
#include "platform/linux_volumes.h"
#include "platform/linux_workspace.h"
#include "platform/proc_running_applications.h"
#include "platform/tray_host_watcher.h"
#include "platform/xdg_autostart_login_item.h"
#include "services/access.h"
#include "services/app_state.h"
#include "services/bounded_volumes.h"
#include "services/qt_settings_store.h"
#include "services/system_watcher.h"
#include "ui/access/qt_folder_picker.h"
#include "ui/preferences/appearance.h"
#include "ui/preferences/preferences_window.h"
#include "ui/tray/tray.h"
#include "ui/window/main_window.h"

namespace orvane::app {

struct LaunchTimings {
  // How long a login start waits for a tray host before it shows the window minimised.
  std::chrono::milliseconds trayWait = std::chrono::minutes(1);
};

class OrvaneApp final : public QObject {
  Q_OBJECT

 public:
  explicit OrvaneApp(const Options& options, LaunchTimings timings = {});
  ~OrvaneApp() override;

  void showMainWindow();
  void showPreferences();
  void quit();

  MainWindow* mainWindow() const { return window_; }
  PreferencesWindow* preferences() const { return preferences_; }
  Tray* tray() const { return tray_.get(); }
  AppState& state() { return *state_; }
  CleanupCoordinator& cleanup() { return cleanup_; }

 signals:
  // Quitting has begun: what marks this as the running instance can go now.
  void quitStarted();
  // Time to leave the event loop.
  void finished();

 private:
  void applicationStateChanged(Qt::ApplicationState state);
  void createTray();
  // A window of ours goes away when closed, and the last one closing may end the program.
  void watchClosing(QWidget& window);
  void windowClosed();
  void loginWaitEnded();

  QtSettingsStore settings_;
  QtFolderPicker picker_;
  Access access_{settings_, picker_};
  LinuxVolumeHost linuxVolumes_;
  BoundedVolumeHost volumes_{linuxVolumes_};  // no capacity read can hold a model for ever
  ProcRunningApplications apps_;
  FreedesktopTrash trash_;
  CleanupCoordinator cleanup_{CleanupServices{apps_, systemClock(), trash_}};
  DBusNotificationCenter notifications_;
  XdgAutostartLoginItem loginItem_;
  SystemWatcher events_{volumes_};
  LinuxWorkspace workspace_;
  Appearance appearance_;
  std::unique_ptr<AppState> state_;
  std::unique_ptr<BuildState> builds_;
  TrayHostWatcher trayHost_;
  std::unique_ptr<Tray> tray_;
  QTimer loginWait_;
  QPointer<MainWindow> window_;
  QPointer<PreferencesWindow> preferences_;
  bool quitting_ = false;
};

}  // namespace orvane::app
