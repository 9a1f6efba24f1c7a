/*
 * Ties the models, windows and tray icon together and decides when the program ends. The
 * constructor loads settings and stored access, builds the models, then opens the main window at
 * once or, for a login start, waits for a tray. Windows are made on demand and deleted on closing;
 * a delayed check then quits if no window is visible and no tray icon is shown. Quitting sets a
 * flag that blocks new windows and trays, gives up the instance name, and emits finished after the
 * cleanup.
 */
#include "app/orvane_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <iostream>

#include "app/quit_after_cleanup.h"
#include "build_settings.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"

namespace orvane::app {
namespace {

// The privacy policy installed with the program, in share/orvane beside its bin folder.
std::optional<std::string> installedPrivacyPolicy() {
  const std::string path =
      appendComponent(std::string(parentPath(ownBundlePath())), "share/orvane/PrivacyPolicy.html");
  // The read tests that the file is readable; its text is dropped.
  if (!readWholeFile(path)) return std::nullopt;
  return path;
}

void bringForward(QWidget& window) {
  window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace

OrvaneApp::OrvaneApp(const Options& options, LaunchTimings timings) {
  if (settings_.damageNotice()) std::cerr << *settings_.damageNotice() << '\n';
  appearance_.apply(themeFromStored(settings_.readString(std::string(kAppearanceKey))));
  access_.load();
  state_ = std::make_unique<AppState>(AppStateServices{volumes_, apps_, systemClock(), settings_, notifications_,
                                                       loginItem_, access_, cleanup_, events_});
  builds_ = std::make_unique<BuildState>(BuildStateServices{settings_, access_, volumes_, systemClock(), cleanup_, events_});
  // Folders are gathered at each call, so a grant or build location added later is included
  // without registering again.
  events_.setWatchedFolders([this] {
    auto folders = access_.storedFolders();
    if (builds_)
      for (const auto& location : builds_->locations()) folders.push_back(location);
    return folders;
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &OrvaneApp::applicationStateChanged);
  connect(&trayHost_, &TrayHostWatcher::hostAvailable, this, &OrvaneApp::createTray);
  if (!options.loginItem) {
    showMainWindow();
    return;
  }
  loginWait_.setSingleShot(true);
  connect(&loginWait_, &QTimer::timeout, this, &OrvaneApp::loginWaitEnded);
  loginWait_.start(timings.trayWait);
}

OrvaneApp::~OrvaneApp() {
  // The callback reads access_ and builds_ through this, so it is cleared first. The windows and
  // tray go next, because they were built on the models.
  events_.setWatchedFolders({});
  delete preferences_;
  delete window_;
  tray_.reset();
  // A cleanup in progress finishes before the models go: every intent logged gets its outcome.
  cleanup_.waitForWork();
}

void OrvaneApp::showMainWindow() {
  if (quitting_) return;
  if (!window_) {
    window_ = new MainWindow(WindowModels{*state_, *builds_, access_, cleanup_, settings_, workspace_, volumes_});
    watchClosing(*window_);
    picker_.setParentWindow(window_);
    connect(window_, &MainWindow::preferencesRequested, this, &OrvaneApp::showPreferences);
    connect(window_, &MainWindow::quitRequested, this, &OrvaneApp::quit);
  }
  bringForward(*window_);
}

void OrvaneApp::showPreferences() {
  if (quitting_) return;
  if (!preferences_) {
    preferences_ = new PreferencesWindow(
        PreferencesServices{*state_, settings_, notifications_, workspace_, systemClock(),
                            [this](AppTheme theme) { appearance_.apply(theme); }, build::kStoreUrl,
                            build::kSupportAddress, installedPrivacyPolicy()});
    watchClosing(*preferences_);
    // Escape only hides a dialog; that counts as closing it too.
    connect(preferences_, &QDialog::finished, this, &OrvaneApp::windowClosed);
  }
  bringForward(*preferences_);
}

// Closing deletes the window, so destroyed doubles as the closing signal.
void OrvaneApp::watchClosing(QWidget& window) {
  window.setAttribute(Qt::WA_DeleteOnClose);
  connect(&window, &QObject::destroyed, this, &OrvaneApp::windowClosed);
}

void OrvaneApp::quit() {
  if (quitting_) return;
  quitting_ = true;
  // loginWaitEnded uses window_ right after showMainWindow, which creates nothing once quitting_
  // is set, so the timer must not fire from here on.
  loginWait_.stop();
  // Before any wait: a new start must not find this one still holding the name.
  emit quitStarted();
  quitAfterCleanup(cleanup_, *this, [this] { emit finished(); });
}

void OrvaneApp::applicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive) emit events_.becameActive();
}

void OrvaneApp::createTray() {
  // If a host is announced again, the existing tray is kept.
  if (tray_ || quitting_) return;
  tray_ = std::make_unique<Tray>(*state_, *builds_);
  connect(tray_.get(), &Tray::openRequested, this, &OrvaneApp::showMainWindow);
  connect(tray_.get(), &Tray::quitRequested, this, &OrvaneApp::quit);
}

void OrvaneApp::windowClosed() {
  // Later, so that a window closing along with another has gone too.
  QTimer::singleShot(0, this, [this] {
    // Closing the main window while preferences are visible changes nothing; the check runs again
    // when preferences close.
    if (quitting_ || (window_ && window_->isVisible()) || (preferences_ && preferences_->isVisible())) return;
    // Without a tray icon nothing would be left to come back through.
    if (!tray_ || !tray_->shown()) quit();
  });
}

void OrvaneApp::loginWaitEnded() {
  // A tray made in time, or a window opened meanwhile, already gives a way in. Otherwise the
  // window is opened and then minimized, which leaves a way back without covering the desktop.
  if (tray_ || window_) return;
  showMainWindow();
  window_->showMinimized();
}

}  // namespace orvane::app
