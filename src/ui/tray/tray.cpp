#include "ui/tray/tray.h"

#include "buildfiles/build_state.h"
#include "cleanup/shown_text.h"
#include "core/byte_text.h"
#include "services/app_state.h"
#include "ui/look/ui_texts.h"
#include "ui/tray/tray_icon.h"

namespace orvane {
std::string_view trayStatusText(bool scanning, bool scannedBefore) {
  return scanning && !scannedBefore ? texts::checkingForLeftovers : texts::recognizedItemsFound;
}

Tray::Tray(AppState& state, const BuildState& builds, QObject* parent)
    : QObject(parent), state_(state), builds_(builds) {
  firstSeparator_ = menu_.addSeparator();
  status_ = menu_.addAction(QString());
  status_->setEnabled(false);
  connect(menu_.addAction(shownText(texts::openOrvane)), &QAction::triggered, this, &Tray::openRequested);
  menu_.addSeparator();
  login_ = menu_.addAction(shownText(texts::openAtLoginItem));
  login_->setCheckable(true);
  connect(login_, &QAction::triggered, this, [this](bool on) {
    state_.setOpenAtLogin(on);
    // The checkmark shows what the desktop reports afterwards, not what was asked.
    login_->setChecked(state_.loginOn());
  });
  connect(menu_.addAction(shownText(texts::quitItem)), &QAction::triggered, this, &Tray::quitRequested);

  icon_.setContextMenu(&menu_);
  // A left click opens the window, as tray icons do on Linux desktops; the menu is on the other button.
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) emit openRequested();
  });
  for (auto changed : {&AppState::drivesChanged, &AppState::diskChanged, &AppState::loginOnChanged})
    connect(&state_, changed, this, &Tray::update);
  for (auto changed : {&BuildState::scanningChanged, &BuildState::lastScanChanged})
    connect(&builds_, changed, this, &Tray::update);
  update();
  icon_.show();
}

void Tray::update() {
  // Drive lines are only informative, never triggered, so replacing them is safe at any time.
  for (QAction* line : driveLines_) delete line;
  driveLines_.clear();
  for (const Drive& drive : state_.drives()) {
    auto* line = new QAction(
        shownText(texts::driveLine(drive.name, byteText(drive.info.free), byteText(drive.info.total))), &menu_);
    line->setEnabled(false);
    menu_.insertAction(firstSeparator_, line);
    driveLines_.push_back(line);
  }
  status_->setText(shownText(trayStatusText(builds_.scanning(), builds_.lastScan().has_value())));
  login_->setChecked(state_.loginOn());
  icon_.setIcon(trayIcon(state_.freeSpace()));
  icon_.setToolTip(QString::fromStdString(state_.freeSpaceText()));
}

}  // namespace orvane
