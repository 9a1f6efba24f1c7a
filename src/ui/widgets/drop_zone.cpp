#include "ui/widgets/drop_zone.h"

#include <QPainter>

#include "ui/look/style.h"

namespace orvane {

DropZone::DropZone(QWidget* parent) : QWidget(parent) {}

void DropZone::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  update();
}

void DropZone::paintEvent(QPaintEvent*) {
  if (!highlighted_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor accent = style::accent(palette());
  QPen pen(accent, 2);
  pen.setDashPattern({3, 2});  // in units of the pen's width
  painter.setPen(pen);
  painter.setBrush(style::withAlpha(accent, 0.08));
  // The 2-pixel line lies in the outer pixels, inside the margins a layout leaves.
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

}  // namespace orvane
