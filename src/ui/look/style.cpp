/*
 * Derives fonts and colours from a base font or a palette and applies them to widgets. The
 * secondary and tertiary colours fade the palette's own text colour, so they follow a light or
 * dark palette, while red to gray are constants. The setters change a copy of the widget's palette
 * and set it back, which leaves its other roles as they were.
 */
#include "ui/look/style.h"

#include <QWidget>

namespace orvane::style {

QFont font(Font kind, const QFont& base) {
  QFont result = base;
  // A font sized in pixels reports -1 points, so 10 stands in. A 12 point base makes title2 16.2
  // points.
  const double size = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
  auto scaled = [&](double ratio, QFont::Weight weight) {
    result.setPointSizeF(size * ratio);
    result.setWeight(weight);
  };
  switch (kind) {
    case Font::body: scaled(1.0, QFont::Normal); break;
    case Font::title2: scaled(1.35, QFont::Bold); break;
    case Font::title3: scaled(1.2, QFont::Normal); break;
    case Font::headline: scaled(1.0, QFont::DemiBold); break;
    case Font::callout: scaled(0.95, QFont::Normal); break;
    case Font::caption: scaled(0.85, QFont::Normal); break;
    case Font::caption2: scaled(0.8, QFont::Normal); break;
  }
  return result;
}

QFont font(Font kind, const QFont& base, QFont::Weight weight) {
  QFont result = font(kind, base);
  result.setWeight(weight);
  return result;
}

// Starts from the widget's present font, so calls add up: caption twice gives 0.85 x 0.85, about
// 0.72 of the size.
void setFont(QWidget& widget, Font kind) { widget.setFont(font(kind, widget.font())); }

QColor withAlpha(QColor colour, double opacity) {
  colour.setAlphaF(static_cast<float>(opacity));
  return colour;
}

QColor accent(const QPalette& palette) { return palette.color(QPalette::Highlight); }
QColor secondary(const QPalette& palette) { return withAlpha(palette.color(QPalette::WindowText), 0.62); }
QColor tertiary(const QPalette& palette) { return withAlpha(palette.color(QPalette::WindowText), 0.42); }

// Mid-tone colours that keep enough contrast on white and on near-black.
QColor red() { return QColor(0xe0, 0x3e, 0x36); }
QColor orange() { return QColor(0xe0, 0x7b, 0x00); }
QColor green() { return QColor(0x2f, 0xa8, 0x4f); }
QColor gray() { return QColor(0x8e, 0x8e, 0x93); }

void setTextColour(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget.setPalette(palette);
}

void fillBackground(QWidget& widget, const QColor& colour) {
  // Without this a plain child widget shows its parent's background and the colour below is not
  // painted.
  widget.setAutoFillBackground(true);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
}

}  // namespace orvane::style
