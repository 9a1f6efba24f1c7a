#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include "support/contrast.h"
#include "ui/look/palettes.h"
#include "ui/widgets/row_check_box.h"

namespace orvane {
namespace {

using test::contrast;
using test::edgeContrast;

const QRect kBox(10, 10, 14, 14);

QImage painted(const QPalette& palette, bool checked, bool enabled) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(palette.color(QPalette::Base));
  QPainter painter(&image);
  paintRowCheckBox(painter, kBox, checked, enabled, palette);
  return image;
}

// A box that can be ticked is found at a glance on either palette (3:1 is the guidelines' bar
// for controls), one that cannot is fainter but still there, and neither is filled with the
// accent that marks a selected row.
TEST(RowCheckBoxTest, BoxesStandOutInLightAndDarkWithoutLookingSelected) {
  for (const auto& [name, palette] : {std::pair{"light", lightPalette()}, std::pair{"dark", darkPalette()}}) {
    SCOPED_TRACE(name);
    const QColor base = palette.color(QPalette::Base);
    const double enabled = edgeContrast(painted(palette, false, true), kBox, base);
    const double disabled = edgeContrast(painted(palette, false, false), kBox, base);
    EXPECT_GE(enabled, 3.0);
    EXPECT_GE(disabled, 1.5);
    EXPECT_LT(disabled, enabled);
    for (bool checked : {false, true}) {
      const QColor inside = painted(palette, checked, true).pixelColor(kBox.left() + 3, kBox.top() + 3);
      EXPECT_NE(inside.rgb(), palette.color(QPalette::Highlight).rgb()) << checked;
      EXPECT_LT(contrast(inside, base), 1.3) << "inside the box is the list's own background";
    }
    // A ticked box shows its mark.
    const QImage ticked = painted(palette, true, true);
    double mark = 1;
    for (int y = kBox.top() + 3; y < kBox.bottom() - 2; ++y)
      for (int x = kBox.left() + 3; x < kBox.right() - 2; ++x) mark = std::max(mark, contrast(ticked.pixelColor(x, y), base));
    EXPECT_GE(mark, 4.5);
  }
}

// The widget is drawn the same way, bare in a row or with its text as a switch: on the dark
// palette its edge stands out, and the text beside it is drawn and reads.
TEST(OutlinedCheckBoxTest, TheBoxStandsOutOnTheDarkPaletteWithOrWithoutText) {
  for (const QString& text : {QString(), QStringLiteral("Measure system storage")}) {
    SCOPED_TRACE(text.toStdString());
    OutlinedCheckBox box(text);
    box.setPalette(darkPalette());
    box.resize(box.sizeHint());
    const QImage image = box.grab().toImage();
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = text;
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    ASSERT_FALSE(indicator.isEmpty());
    const QColor window = darkPalette().color(QPalette::Window);
    EXPECT_GE(edgeContrast(image, indicator, window), 3.0);
    if (text.isEmpty()) continue;
    double strongest = 1;
    const QRect contents = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box) & image.rect();
    for (int y = contents.top(); y <= contents.bottom(); ++y)
      for (int x = contents.left(); x <= contents.right(); ++x)
        strongest = std::max(strongest, contrast(image.pixelColor(x, y), window));
    EXPECT_GE(strongest, 4.5) << "the text is drawn beside the box";
  }
}

}  // namespace
}  // namespace orvane
