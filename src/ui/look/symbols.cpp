#include "ui/look/symbols.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStyle>

namespace orvane::symbols {
namespace {

struct Row {
  Symbol symbol;
  const char* themeName;
  QStyle::StandardPixmap fallback;
};

constexpr Row kTable[] = {
    {Symbol::internalDrive, "drive-harddisk", QStyle::SP_DriveHDIcon},
    {Symbol::externalDrive, "drive-removable-media", QStyle::SP_DriveHDIcon},
    {Symbol::computer, "computer", QStyle::SP_ComputerIcon},
    {Symbol::package, "package-x-generic", QStyle::SP_FileIcon},
    {Symbol::folder, "folder", QStyle::SP_DirIcon},
    {Symbol::home, "user-home", QStyle::SP_DirHomeIcon},
    {Symbol::trash, "user-trash", QStyle::SP_TrashIcon},
    {Symbol::trashFull, "user-trash-full", QStyle::SP_TrashIcon},
    {Symbol::refresh, "view-refresh", QStyle::SP_BrowserReload},
    {Symbol::info, "dialog-information", QStyle::SP_MessageBoxInformation},
    {Symbol::share, "document-send", QStyle::SP_ArrowUp},
    {Symbol::warning, "dialog-warning", QStyle::SP_MessageBoxWarning},
    {Symbol::question, "dialog-question", QStyle::SP_MessageBoxQuestion},
    {Symbol::lockOpen, "changes-allow", QStyle::SP_DialogOpenButton},
    {Symbol::lockClosed, "changes-prevent", QStyle::SP_MessageBoxCritical},
    {Symbol::find, "edit-find", QStyle::SP_FileDialogContentsView},
    {Symbol::close, "window-close", QStyle::SP_DialogCloseButton},
    {Symbol::chevron, "go-next", QStyle::SP_ArrowRight},
    {Symbol::waveform, "audio-x-generic", QStyle::SP_MediaVolume},
    {Symbol::checklist, "object-select", QStyle::SP_DialogApplyButton},
    {Symbol::stack, "view-list-details", QStyle::SP_FileDialogListView},
    {Symbol::sparkles, "starred", QStyle::SP_DialogYesButton},
    {Symbol::undo, "edit-undo", QStyle::SP_ArrowBack},
};

}  // namespace

QIcon icon(Symbol symbol) {
  // Desktops without a platform theme (and the offscreen platform) name no icon theme; the
  // freedesktop names then resolve through Adwaita when it is installed.
  static const bool fallbackSet = [] {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
      if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
      QIcon::setThemeName(QStringLiteral("Adwaita"));
    return true;
  }();
  (void)fallbackSet;
  for (const Row& row : kTable) {
    if (row.symbol != symbol) continue;
    return QIcon::fromTheme(QString::fromLatin1(row.themeName), QApplication::style()->standardIcon(row.fallback));
  }
  return {};
}

}  // namespace orvane::symbols
