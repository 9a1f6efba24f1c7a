#include "app/orvane_app.h"

#include <QApplication>
#include <QGuiApplication>

namespace orvane::app {

OrvaneApp::OrvaneApp(const Options& options) {
  access_.load();
  state_ = std::make_unique<AppState>(AppStateServices{volumes_, apps_, systemClock(), settings_, notifications_,
                                                       loginItem_, access_, cleanup_, events_});
  builds_ = std::make_unique<BuildState>(BuildStateServices{settings_, access_, volumes_, systemClock(), cleanup_, events_});
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &OrvaneApp::applicationStateChanged);
  // The login launch keeps to the tray once there is one; until then it opens the window too.
  (void)options;
  showMainWindow();
}

OrvaneApp::~OrvaneApp() {
  delete window_;
  // A cleanup in progress finishes before the models go: every intent logged gets its outcome.
  cleanup_.waitForWork();
}

void OrvaneApp::showMainWindow() {
  if (!window_) {
    window_ = new MainWindow(WindowModels{*state_, *builds_, access_, cleanup_, settings_, workspace_});
    window_->setAttribute(Qt::WA_DeleteOnClose);
    picker_.setParentWindow(window_);
    connect(window_, &QObject::destroyed, this, &OrvaneApp::quitWhenIdle);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void OrvaneApp::applicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive) emit events_.becameActive();
}

void OrvaneApp::quitWhenIdle() {
  // Without a tray there is no way back to a closed window, so closing it quits; a running
  // cleanup is waited for first, with no window left to act on it.
  if (!cleanup_.executing()) {
    QCoreApplication::quit();
    return;
  }
  connect(&cleanup_, &CleanupCoordinator::executingChanged, this, [](bool executing) {
    if (!executing) QCoreApplication::quit();
  });
}

}  // namespace orvane::app
