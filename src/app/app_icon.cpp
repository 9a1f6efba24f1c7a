/*
 * Renders one list of rounded rectangles, set on a 128-unit square, either as a painted image or
 * as SVG text. The window icon collects painted images at several sizes. Both renderers walk the
 * list in order, so later shapes cover earlier ones.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace orvane::app {
namespace {

constexpr double kCanvas = 128;

// In canvas units. A radius of half the height gives round ends, so the 10 by 10 light with radius
// 5 is a circle.
struct Shape {
  double x, y, width, height, radius;
  const char* colour;
};

// Back to front.
constexpr Shape kShapes[] = {
    {8, 8, 112, 112, 26, "#1f6fd8"},   // tile
    {22, 38, 84, 56, 11, "#ffffff"},   // drive
    {32, 48, 38, 7, 3.5, "#c9d8f2"},   // label
    {84, 46.5, 10, 10, 5, "#2fa84f"},  // activity light
    {32, 74, 64, 9, 4.5, "#c9d8f2"},   // gauge track
    {32, 74, 42, 9, 4.5, "#2fa84f"},   // free space
};

}  // namespace

QImage appIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // At size 16 the factor is 0.125, so the tile's span of 8 to 120 lands on pixels 1 to 15.
  painter.scale(size / kCanvas, size / kCanvas);
  painter.setPen(Qt::NoPen);
  for (const Shape& shape : kShapes) {
    QPainterPath path;
    path.addRoundedRect(QRectF(shape.x, shape.y, shape.width, shape.height), shape.radius, shape.radius);
    painter.fillPath(path, QColor(QString::fromLatin1(shape.colour)));
  }
  return image;
}

std::string appIconSvg() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n";
  for (const Shape& shape : kShapes) {
    char line[200];
    std::snprintf(line, sizeof line, "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n",
                  shape.x, shape.y, shape.width, shape.height, shape.radius, shape.colour);
    svg += line;
  }
  return svg + "</svg>\n";
}

// QPixmap needs a QGuiApplication, so call this after the application object exists.
QIcon appIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
  return icon;
}

}  // namespace orvane::app
