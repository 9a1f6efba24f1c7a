#pragma once

// Fonts and colours of the window, as the platform's text styles and system colours map here:
// fonts are ratios of the application font, the accent is the palette's highlight, and the
// named colours are fixed so that they read on light and dark palettes alike.

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace orvane::style {

enum class Font { body, title2, title3, headline, callout, caption, caption2 };

QFont font(Font kind, const QFont& base);
QFont font(Font kind, const QFont& base, QFont::Weight weight);
// Sets the font of `widget` from its own current font.
void setFont(QWidget& widget, Font kind);

QColor accent(const QPalette& palette);
QColor secondary(const QPalette& palette);  // WindowText at about 60 %
QColor tertiary(const QPalette& palette);   // WindowText at about 40 %
QColor withAlpha(QColor colour, double opacity);

QColor red();
QColor orange();
QColor green();
QColor gray();

// Text in one of the colours above, in a widget's palette.
void setTextColour(QWidget& widget, const QColor& colour);
// A filled background behind the widget's children.
void fillBackground(QWidget& widget, const QColor& colour);

}  // namespace orvane::style
