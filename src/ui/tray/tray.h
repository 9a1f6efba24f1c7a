#pragma once

// The tray icon and its menu, standing in for the menu-bar extra: the drive lines, the build
// scan's status, "Open Orvane…", the open-at-login checkmark and "Quit Orvane". Create it only
// once a tray host is known (see platform/tray_host_watcher.h): Qt asks once per process.

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace orvane {

class AppState;
class BuildState;

// The status line: checking only while the very first build scan runs.
std::string_view trayStatusText(bool scanning, bool scannedBefore);

class Tray final : public QObject {
  Q_OBJECT

 public:
  Tray(AppState& state, const BuildState& builds, QObject* parent = nullptr);

  QSystemTrayIcon& icon() { return icon_; }
  QMenu& menu() { return menu_; }
  bool shown() const { return icon_.isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }

 signals:
  void openRequested();
  void quitRequested();

 private:
  void update();

  AppState& state_;
  const BuildState& builds_;
  QMenu menu_;
  std::vector<QAction*> driveLines_;
  QAction* firstSeparator_ = nullptr;
  QAction* status_ = nullptr;
  QAction* login_ = nullptr;
  QSystemTrayIcon icon_;
};

}  // namespace orvane
