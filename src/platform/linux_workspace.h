#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <chrono>

#include "platform/workspace.h"

namespace orvane {

// Opens through the desktop's opener (xdg-open) and reveals through
// org.freedesktop.FileManager1.ShowItems, falling back to opening the item's parent folder.
// Nothing is waited for: the opener runs as a child process watched by the event loop, and
// the D-Bus call is asynchronous.
class LinuxWorkspace final : public Workspace {
 public:
  // An opener still running after `stillRunningMeansOpened` has shown something (a handler
  // that stays in the foreground), so it counts as success.
  explicit LinuxWorkspace(QDBusConnection bus = QDBusConnection::sessionBus(),
                          QString opener = QStringLiteral("xdg-open"),
                          std::chrono::milliseconds stillRunningMeansOpened = std::chrono::seconds(3));

  void open(const std::string& path, Completion done = {}) override;
  void revealInFileViewer(const std::string& path, Completion done = {}) override;
  void openUrl(const std::string& url, Completion done = {}) override;

 private:
  void runOpener(const QString& argument, Completion done);

  QDBusConnection bus_;
  QString opener_;
  std::chrono::milliseconds stillRunningMeansOpened_;
  QObject context_;  // owns the running openers and calls; ends them with this object
};

}  // namespace orvane
