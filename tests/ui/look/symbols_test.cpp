#include <gtest/gtest.h>

#include <QApplication>
#include <QProxyStyle>

#include "ui/look/symbols.h"

namespace orvane {
namespace {

// Counts the fallback icons the style is asked to make (each is decoded from image files).
class CountingStyle final : public QProxyStyle {
 public:
  mutable int made = 0;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    ++made;
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

TEST(SymbolsTest, ASymbolIsMadeOncePerStyleNotOnEveryPaint) {
  auto* first = new CountingStyle;
  QApplication::setStyle(first);  // the application owns it
  for (int paint = 0; paint < 3; ++paint) {
    EXPECT_FALSE(symbols::icon(symbols::Symbol::find).isNull());
    EXPECT_FALSE(symbols::icon(symbols::Symbol::close).isNull());
  }
  EXPECT_LE(first->made, 2) << "a fallback made again for every row painted";

  // A new style draws its own fallbacks.
  auto* second = new CountingStyle;
  QApplication::setStyle(second);
  EXPECT_FALSE(symbols::icon(symbols::Symbol::find).isNull());
  if (!QIcon::hasThemeIcon(QStringLiteral("edit-find"))) {
    EXPECT_EQ(second->made, 1);
  }
}

}  // namespace
}  // namespace orvane
