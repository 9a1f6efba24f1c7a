/*
 * Hands out the window's icons, trying the theme's icon first and the style's standard pixmap
 * second. The first call prepares the theme search paths and theme name for the whole program;
 * later calls go to a cache that is emptied when the style or theme changes. All of this is static
 * state without a lock, so icon belongs on the GUI thread, once the QApplication exists.
 */
#include "ui/look/symbols.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStyle>
#include <unordered_map>

namespace orvane::symbols {
namespace {

struct Row {
  Symbol symbol;
  const char* themeName;
  QStyle::StandardPixmap fallback;
};

// Searched from the top, so the first row for a symbol wins. A new Symbol needs a row here, or
// icon returns an empty QIcon for it.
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
    // themeSearchPaths returned a copy, so the longer list takes effect only here.
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
      QIcon::setThemeName(QStringLiteral("Adwaita"));
    // The value means nothing; initialising a static is what makes the block run once.
    return true;
  }();
  (void)fallbackSet;
  // Rows paint their symbols on every repaint, and a style's fallback icon is decoded from
  // its image files each time it is made: the icons are made once per style and theme.
  static std::unordered_map<Symbol, QIcon> made;
  // Kept only to compare addresses; the style it points to may be gone.
  static const QStyle* madeForStyle = nullptr;
  static QString madeForTheme;
  // True on the first call too, since the pointer starts as null.
  if (QApplication::style() != madeForStyle || QIcon::themeName() != madeForTheme) {
    made.clear();
    madeForStyle = QApplication::style();
    madeForTheme = QIcon::themeName();
  }
  if (const auto found = made.find(symbol); found != made.end()) return found->second;
  for (const Row& row : kTable) {
    if (row.symbol != symbol) continue;
    const QString name = QString::fromLatin1(row.themeName);
    // A theme without user-trash-full, for example, gives trashFull the style's SP_TrashIcon.
    QIcon icon = QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QApplication::style()->standardIcon(row.fallback);
    made.emplace(symbol, icon);
    return icon;
  }
  // Reached for a symbol without a row; nothing is cached, so the next call searches the table
  // again.
  return {};
}

}  // namespace orvane::symbols
