#include <QApplication>
#include <cstdio>
#include <iostream>

#include "app/command_line.h"
#include "app/orvane_app.h"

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
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QStringLiteral("orvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orvane"));
  QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
  OrvaneApp app(parsed.options);
  return QApplication::exec();
}
