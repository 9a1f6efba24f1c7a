/*
 * Paints the tray's drive symbol at several sizes and gathers them into one icon. trayIcon() turns
 * the byte count into a figure once, then trayIconImage() draws each size with either that figure
 * or a green light. No state is kept between calls.
 */
#include "ui/tray/tray_icon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace orvane {
namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64};
constexpr int kSmallestWithFigure = 22;

}  // namespace

// Gigabytes are 10^9 bytes and the division cuts: 57,900,000,000 gives "57" and 999,999,999 gives
// "0". A negative count gives an empty string, which makes the image show the light.
QString trayFigure(std::int64_t freeBytes) {
  if (freeBytes < 0) return {};
  const std::int64_t gigabytes = freeBytes / 1'000'000'000;
  return gigabytes < 1000 ? QString::number(gigabytes) : QString();
}

QImage trayIconImage(int size, const QString& figure) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool withFigure = !figure.isEmpty() && size >= kSmallestWithFigure;
  const qreal line = qMax<qreal>(1.0, size / 16.0);
  // A drive seen from the front: light body, dark outline, so it reads on dark and light panels.
  const qreal height = withFigure ? size * 0.78 : size * 0.56;
  // The inset includes half the pen's width, as the outline is centred on the edge. At size 64 the
  // pen is 4 wide and the body runs from 3.92 to 60.08.
  const QRectF body(line / 2 + size * 0.03, (size - height) / 2, size - line - size * 0.06, height);
  QPainterPath shape;
  shape.addRoundedRect(body, size * 0.14, size * 0.14);
  painter.fillPath(shape, QColor(0xec, 0xec, 0xf0));
  painter.setPen(QPen(QColor(0x2c, 0x2c, 0x32), line));
  painter.drawPath(shape);
  if (withFigure) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qRound(body.height() * (figure.size() >= 3 ? 0.5 : 0.62)));
    painter.setFont(font);
    painter.setPen(QColor(0x1a, 0x1a, 0x1e));
    painter.drawText(body, Qt::AlignCenter, figure);
  } else {
    // The activity light at the right of the front.
    const qreal dot = qMax<qreal>(2.0, size / 8.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0xa8, 0x4f));
    painter.drawEllipse(QRectF(body.right() - dot * 2.2, body.center().y() - dot / 2, dot, dot));
  }
  return image;
}

QIcon trayIcon(std::int64_t freeBytes) {
  const QString figure = trayFigure(freeBytes);
  QIcon icon;
  for (int size : kSizes) icon.addPixmap(QPixmap::fromImage(trayIconImage(size, figure)));
  return icon;
}

}  // namespace orvane
