#pragma once

// Drawing shared by the list rows: the size bar under a row's size, and one line of text
// elided to its width.

#include <QColor>
#include <QRect>
#include <cstdint>

#include "core/records.h"

class QPainter;
class QFont;
class QPalette;
class QString;

namespace orvane {

QColor verdictColour(Verdict verdict);
// The bar's width: the track's width scaled by size / largest; 0 when either is below 1.
int sizeBarWidth(int trackWidth, std::int64_t size, std::int64_t largest);
// A thin gauge in the size column, just under the size text that is centred in `column` with
// `textHeight`: a faint track and, from its left, the share of the largest size in the
// verdict's colour. Thin and in the column, it never reads as a selection of the row.
void paintSizeBar(QPainter& painter, const QRect& column, int textHeight, Verdict verdict, std::int64_t size,
                  std::int64_t largest);
// The keyboard's place in a list: a tint and a 2-pixel accent outline inside the row, plain
// enough to find at a glance in the light and the dark palette.
void paintRowFocus(QPainter& painter, const QRect& row, const QPalette& palette);
void paintLine(QPainter& painter, const QRect& rect, const QFont& font, const QColor& colour, const QString& text,
               Qt::TextElideMode elide, int align = Qt::AlignLeft | Qt::AlignVCenter);

}  // namespace orvane
