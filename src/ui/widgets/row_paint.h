#pragma once

// Drawing shared by the list rows: the size bar behind a row, and one line of text elided to
// its width.

#include <QColor>
#include <QRect>
#include <cstdint>

#include "core/records.h"

class QPainter;
class QFont;
class QString;

namespace orvane {

QColor verdictColour(Verdict verdict);
// The bar's width: the row's width scaled by size / largest; 0 when either is below 1.
int sizeBarWidth(int rowWidth, std::int64_t size, std::int64_t largest);
void paintSizeBar(QPainter& painter, const QRect& row, Verdict verdict, std::int64_t size, std::int64_t largest);
void paintLine(QPainter& painter, const QRect& rect, const QFont& font, const QColor& colour, const QString& text,
               Qt::TextElideMode elide, int align = Qt::AlignLeft | Qt::AlignVCenter);

}  // namespace orvane
