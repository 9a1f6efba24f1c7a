/*
 * Turns the stored theme name into an AppTheme and back, and applies a theme to the whole
 * application by setting style, palette and label colours in turn.
 */
#include "ui/appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "ui/labels.h"
#include "ui/palettes.h"

namespace orvane {
namespace {

// Indexed by the numeric value of AppTheme, so the order must match the enum.
constexpr std::string_view kNames[] = {"System", "Light", "Dark"};

}  // namespace

// An absent or unknown name gives system.
AppTheme themeFromStored(const std::optional<std::string>& stored) {
  for (int i = 0; i < 3; ++i)
    if (stored == kNames[i]) return static_cast<AppTheme>(i);
  return AppTheme::system;
}

std::string_view storedName(AppTheme theme) { return kNames[static_cast<int>(theme)]; }

// Must run before the first apply, or the system theme would restore an already changed look.
Appearance::Appearance() : startStyle_(QApplication::style()->name()), startPalette_(QApplication::palette()) {}

void Appearance::apply(AppTheme theme) {
  current_ = theme;
  if (theme == AppTheme::system) {
    QApplication::setStyle(QStyleFactory::create(startStyle_));
    QApplication::setPalette(startPalette_);
  } else {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(theme == AppTheme::dark ? darkPalette() : lightPalette());
  }
  // Toned texts took their colour from the palette they were made under.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* label = qobject_cast<QLabel*>(widget)) retone(*label);
}

}  // namespace orvane
