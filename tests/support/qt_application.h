#pragma once

// Model tests drive the real objects under a Qt application object and wait for queued results.

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <cstdlib>

namespace orvane::test {

// The application object a test program made first (a QApplication for widget tests), else a
// QCoreApplication made here on first use.
inline QCoreApplication& coreApplication() {
  if (QCoreApplication* existing = QCoreApplication::instance()) return *existing;
  // Qt's own event dispatcher rather than GLib's: neither is instrumented for ThreadSanitizer,
  // and Qt's is the smaller of the two.
  ::setenv("QT_NO_GLIB", "1", 0);
  static int argc = 1;
  static char name[] = "orvane-tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

// A base class for fixtures whose members are Qt objects: bases are built before members, so
// the application (and with it the main thread's event dispatcher) exists before any of them.
struct WithCoreApplication {
  WithCoreApplication() { coreApplication(); }
};

// Processes events until `done` holds or the timeout passes; tells whether it held.
template <class Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  coreApplication();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Processes whatever events are already queued.
inline void drainEvents() {
  coreApplication();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace orvane::test
