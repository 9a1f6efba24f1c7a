#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "ui/look/palettes.h"
#include "ui/widgets/row_paint.h"

namespace orvane {
namespace {

// The focused row stands apart from the list's background at its edge and inside, in both
// palettes: the keyboard's place is visible without a pointer.
TEST(RowFocusTest, TheFocusedRowIsOutlinedAndTintedInLightAndDark) {
  for (const QPalette& palette : {lightPalette(), darkPalette()}) {
    QImage image(200, 40, QImage::Format_RGB32);
    const QColor base = palette.color(QPalette::Base);
    image.fill(base);
    QPainter painter(&image);
    paintRowFocus(painter, image.rect(), palette);
    painter.end();
    const QColor edge = image.pixelColor(100, 1), inside = image.pixelColor(100, 20);
    const auto distance = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_GT(distance(edge, base), 120) << "the outline at the row's edge";
    EXPECT_GT(distance(inside, base), 8) << "the tint inside the row";
    EXPECT_LT(distance(inside, base), distance(edge, base)) << "text stays readable on the tint";
  }
}

}  // namespace
}  // namespace orvane
