/*
 * Parses the arguments, looks for a display, claims the single running instance over the session
 * bus, then builds the app and enters the event loop. Each early return comes before OrvaneApp
 * exists, so a start that ends there opens no window of its own. Bad arguments give exit code 2, a
 * missing display 1.
 */
#include <QApplication>
#include <cstdio>
#include <iostream>

#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/orvane_app.h"
#include "app/single_instance.h"

int main(int argc, char** argv) {
  using namespace orvane::app;
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.error) {
    std::cerr << *parsed.error << '\n';
    return 2;
  }
  if (parsed.options.help) {
    std::cout << kUsage;
    return 0;
  }
  // Qt aborts without a display; say where to go instead.
  if (!displayAvailable()) {
    std::cerr << kNoDisplay;
    return 1;
  }
  QApplication application(argc, argv);
  // Orvane can stay behind its tray icon with no window open, so OrvaneApp decides when to quit.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QStringLiteral("orvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orvane"));
  QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
  QApplication::setWindowIcon(appIcon());

  // A login start finding Orvane already running has nothing to show.
  SingleInstance::Claim claim = SingleInstance::Claim::first;
  auto instance = SingleInstance::claim(QDBusConnection::sessionBus(), !parsed.options.loginItem, claim);
  if (claim == SingleInstance::Claim::otherActivated) return 0;
  if (claim == SingleInstance::Claim::otherRunning) {
    if (!parsed.options.loginItem) std::cerr << kAlreadyRunning;
    return 0;
  }
  // Declared after instance and application, so it is destroyed before both.
  OrvaneApp app(parsed.options);
  QObject::connect(instance.get(), &SingleInstance::activated, &app, &OrvaneApp::showMainWindow);
  QObject::connect(&app, &OrvaneApp::quitStarted, instance.get(), &SingleInstance::release);
  // Queued, so quit runs from the event loop, after the code that emitted finished has returned.
  QObject::connect(&app, &OrvaneApp::finished, &application, &QCoreApplication::quit, Qt::QueuedConnection);
  return QApplication::exec();
}
