/*
 * Draws the shared pieces of a list row: the size bar, an elided line of text and the focus frame.
 * paintSizeBar takes its length from sizeBarWidth and its colour from verdictColour. It and
 * paintRowFocus restore the painter afterwards, while paintLine leaves its font and pen set.
 */
#include "ui/widgets/row_paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>

#include "ui/look/style.h"

namespace orvane {

QColor verdictColour(Verdict verdict) {
  switch (verdict) {
    case Verdict::safe: return style::green();
    case Verdict::caution: return style::orange();
    case Verdict::keep: return style::red();
    case Verdict::unknown: break;
  }
  // Reached by unknown and by any value outside the enumeration.
  return style::gray();
}

int sizeBarWidth(int trackWidth, std::int64_t size, std::int64_t largest) {
  if (size < 1 || largest < 1) return 0;
  // A size above the largest is capped at the full track. On a track of 80, 25 of 100 gives 20,
  // while 1 of 1000 gives 0.08 and is cut to 0.
  const double share = std::min(1.0, static_cast<double>(size) / static_cast<double>(largest));
  return static_cast<int>(static_cast<double>(trackWidth) * share);
}

void paintSizeBar(QPainter& painter, const QRect& column, int textHeight, Verdict verdict, std::int64_t size,
                  std::int64_t largest) {
  constexpr int kHeight = 4, kGapBelowText = 3;
  // Half the text height below the centre is the text's lower edge: a centre at 20 and a height of
  // 16 put the track's top at 20 + 8 + 3 = 31.
  const QRectF track(column.left(), column.center().y() + textHeight / 2 + kGapBelowText, column.width(), kHeight);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(style::withAlpha(style::gray(), 0.22));
  painter.drawRoundedRect(track, kHeight / 2.0, kHeight / 2.0);
  const int width = sizeBarWidth(column.width(), size, largest);
  if (width > 0) {
    painter.setBrush(verdictColour(verdict));
    // Widths of 1 to 3 are drawn as 4, the bar's height, so the rounded ends keep their shape.
    painter.drawRoundedRect(QRectF(track.left(), track.top(), std::max(width, kHeight), kHeight), kHeight / 2.0,
                            kHeight / 2.0);
  }
  painter.restore();
}

void paintLine(QPainter& painter, const QRect& rect, const QFont& font, const QColor& colour, const QString& text,
               Qt::TextElideMode elide, int align) {
  painter.setFont(font);
  painter.setPen(colour);
  // Elided with the metrics of the same font it is drawn in; other metrics could cut too early or
  // overrun the rectangle.
  painter.drawText(rect, align, QFontMetrics(font).elidedText(text, elide, rect.width()));
}

void paintRowFocus(QPainter& painter, const QRect& row, const QPalette& palette) {
  painter.save();
  painter.fillRect(row, style::withAlpha(style::accent(palette), 0.10));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(style::accent(palette), 2));
  painter.setBrush(Qt::NoBrush);
  // An inset of 1.5 keeps the 2-pixel pen within the row, so a neighbour's repaint does not cut
  // it.
  painter.drawRoundedRect(QRectF(row).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
  painter.restore();
}

}  // namespace orvane
