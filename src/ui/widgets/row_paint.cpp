#include "ui/widgets/row_paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "ui/look/style.h"

namespace orvane {

QColor verdictColour(Verdict verdict) {
  switch (verdict) {
    case Verdict::safe: return style::green();
    case Verdict::caution: return style::orange();
    case Verdict::keep: return style::red();
    case Verdict::unknown: break;
  }
  return style::gray();
}

int sizeBarWidth(int rowWidth, std::int64_t size, std::int64_t largest) {
  if (size < 1 || largest < 1) return 0;
  const double share = std::min(1.0, static_cast<double>(size) / static_cast<double>(largest));
  return static_cast<int>(static_cast<double>(rowWidth) * share);
}

void paintSizeBar(QPainter& painter, const QRect& row, Verdict verdict, std::int64_t size, std::int64_t largest) {
  const int width = sizeBarWidth(row.width(), size, largest);
  if (width <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bar;
  bar.addRoundedRect(QRectF(row.left(), row.top(), width, row.height()), 6, 6);
  painter.fillPath(bar, style::withAlpha(verdictColour(verdict), 0.10));
  painter.restore();
}

void paintLine(QPainter& painter, const QRect& rect, const QFont& font, const QColor& colour, const QString& text,
               Qt::TextElideMode elide, int align) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(rect, align, QFontMetrics(font).elidedText(text, elide, rect.width()));
}

}  // namespace orvane
