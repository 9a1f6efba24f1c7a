#include "ui/preferences/appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <utility>
#include <vector>

#include "ui/look/palettes.h"

namespace orvane {
namespace {

constexpr std::string_view kNames[] = {"System", "Light", "Dark"};

// Roles views set on themselves, and the application roles their colours were taken from.
constexpr QPalette::ColorRole kBackgrounds[] = {QPalette::Window, QPalette::Base, QPalette::Button};
constexpr QPalette::ColorRole kBackgroundSources[] = {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                                      QPalette::Button, QPalette::Highlight};
constexpr QPalette::ColorRole kTexts[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
constexpr QPalette::ColorRole kTextSources[] = {QPalette::WindowText, QPalette::Text, QPalette::Highlight,
                                                QPalette::Link};

bool sameRgb(const QColor& a, const QColor& b) { return a.rgb() == b.rgb(); }

// A colour a view took from the old palette (perhaps with its own opacity), taken again from
// the new one; a colour of its own (red, green) stays.
template <std::size_t N>
QColor remapped(const QColor& colour, const QPalette::ColorRole (&sources)[N], const QPalette& before,
                const QPalette& after) {
  for (QPalette::ColorRole source : sources)
    if (sameRgb(colour, before.color(source))) {
      QColor result = after.color(source);
      result.setAlphaF(colour.alphaF());
      return result;
    }
  return colour;
}

// Views colour parts of themselves from the palette they were made under (a tone of the text,
// a card's background). Each widget's own roles are mapped to the new palette; the rest it
// inherits again.
std::vector<std::pair<QWidget*, QPalette>> ownPalettesUnder(const QPalette& before, const QPalette& after) {
  std::vector<std::pair<QWidget*, QPalette>> own;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (!widget->testAttribute(Qt::WA_SetPalette)) continue;
    const QPalette current = widget->palette();
    QPalette mapped;
    const auto map = [&](QPalette::ColorRole role, const auto& sources) {
      const QColor colour = current.color(QPalette::Active, role);
      if (colour != before.color(QPalette::Active, role)) mapped.setColor(role, remapped(colour, sources, before, after));
    };
    for (QPalette::ColorRole role : kBackgrounds) map(role, kBackgroundSources);
    for (QPalette::ColorRole role : kTexts) map(role, kTextSources);
    own.emplace_back(widget, mapped);
  }
  return own;
}

}  // namespace

AppTheme themeFromStored(const std::optional<std::string>& stored) {
  for (int i = 0; i < 3; ++i)
    if (stored == kNames[i]) return static_cast<AppTheme>(i);
  return AppTheme::system;
}

std::string_view storedName(AppTheme theme) { return kNames[static_cast<int>(theme)]; }

Appearance::Appearance() : startStyle_(QApplication::style()->name()), startPalette_(QApplication::palette()) {}

void Appearance::apply(AppTheme theme) {
  current_ = theme;
  const QPalette before = QApplication::palette();
  const QPalette after =
      theme == AppTheme::system ? startPalette_ : theme == AppTheme::dark ? darkPalette() : lightPalette();
  const auto own = ownPalettesUnder(before, after);
  QApplication::setPalette(after);
  for (const auto& [widget, palette] : own) widget->setPalette(palette);
  // A new style polishes every widget again, style sheets included, under the new palette.
  QApplication::setStyle(QStyleFactory::create(theme == AppTheme::system ? startStyle_ : QStringLiteral("Fusion")));
  QApplication::setPalette(after);
}

}  // namespace orvane
