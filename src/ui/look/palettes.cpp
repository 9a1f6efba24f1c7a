/*
 * Turns two fixed sets of ten colours into palettes, one light and one dark. Both go through
 * build, so they differ in their colours alone and give the same roles the same treatment. The
 * faded and shadow shades are derived there from the set instead of being listed.
 */
#include "ui/look/palettes.h"

namespace orvane {
namespace {

// Filled by position and all of one type, so two values swapped in a caller still compile and show
// up only as wrong colours.
struct Colours {
  QColor window, text, base, alternate, button, light, mid, dark, highlight, link;
};

QPalette build(const Colours& c) {
  QPalette palette;
  palette.setColor(QPalette::Window, c.window);
  palette.setColor(QPalette::WindowText, c.text);
  palette.setColor(QPalette::Base, c.base);
  palette.setColor(QPalette::AlternateBase, c.alternate);
  palette.setColor(QPalette::Text, c.text);
  palette.setColor(QPalette::Button, c.button);
  palette.setColor(QPalette::ButtonText, c.text);
  palette.setColor(QPalette::BrightText, Qt::white);
  // Check boxes and frames are drawn from these; left unset they vanish on a dark window.
  palette.setColor(QPalette::Light, c.light);
  palette.setColor(QPalette::Midlight, c.light);
  palette.setColor(QPalette::Mid, c.mid);
  palette.setColor(QPalette::Dark, c.dark);
  // darker(150) divides the brightness by 1.5, so the light set's 0xa0 (160) becomes about 107.
  palette.setColor(QPalette::Shadow, c.dark.darker(150));
  palette.setColor(QPalette::Highlight, c.highlight);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, c.link);
  palette.setColor(QPalette::ToolTipBase, c.base);
  palette.setColor(QPalette::ToolTipText, c.text);
  QColor placeholder = c.text;
  placeholder.setAlphaF(0.5f);
  palette.setColor(QPalette::PlaceholderText, placeholder);
  QColor disabled = c.text;
  disabled.setAlphaF(0.4f);
  // Runs last: setColor without a group writes the active, inactive and disabled colours together
  // and would undo these fades.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabled);
  return palette;
}

}  // namespace

QPalette lightPalette() {
  return build({QColor(0xf2, 0xf2, 0xf4), QColor(0x1d, 0x1d, 0x1f), Qt::white, QColor(0xf7, 0xf7, 0xf9),
                QColor(0xfa, 0xfa, 0xfb), Qt::white, QColor(0xc4, 0xc4, 0xc8), QColor(0x9a, 0x9a, 0xa0),
                QColor(0x1f, 0x6f, 0xd8), QColor(0x1f, 0x6f, 0xd8)});
}

QPalette darkPalette() {
  return build({QColor(0x24, 0x24, 0x27), QColor(0xec, 0xec, 0xee), QColor(0x1b, 0x1b, 0x1e), QColor(0x2a, 0x2a, 0x2e),
                QColor(0x3a, 0x3a, 0x3f), QColor(0x5a, 0x5a, 0x60), QColor(0x48, 0x48, 0x4e), QColor(0x12, 0x12, 0x14),
                QColor(0x3a, 0x8b, 0xf0), QColor(0x6c, 0xaa, 0xf5)});
}

}  // namespace orvane
