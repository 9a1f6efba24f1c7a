/*
 * Checks how full a drive gauge says a drive is, its bar colour and its two texts, at the edges of
 * the colour bands and for figures that make no sense. Each case is put to usedFraction() and to a
 * gauge built from the same figures.
 */
#include <gtest/gtest.h>

#include "ui/look/style.h"
#include "ui/window/drive_gauge.h"
#include "ui/window/gauge_rules.h"

namespace orvane {
namespace {

class DriveGaugeTest : public ::testing::Test {};

TEST_F(DriveGaugeTest, FractionsAndColoursAtTheThresholdsAndOddFigures) {
  const QColor accent = style::accent(QPalette());
  // Figures are free space, then total. {25, 100} is (100 - 25) / 100 = 0.75 and keeps the accent;
  // {200, 100} would be -1 and is held at 0; {-5, 100} would be 1.05 and is held at 1.
  struct Case {
    DiskInfo info;
    double fraction;
    QColor colour;
    const char* free;
    const char* total;
  } cases[] = {
      {{25, 100}, 0.75, accent, "25 bytes free", "of 100 bytes"},
      {{24, 100}, 0.76, style::orange(), "24 bytes free", "of 100 bytes"},
      {{10, 100}, 0.9, style::orange(), "10 bytes free", "of 100 bytes"},
      {{9'999, 100'000'000}, 0.99990001, style::red(), "10 KB free", "of 100 MB"},
      {{0, 0}, 0.0, accent, "Capacity unavailable", "of Zero KB"},
      {{200, 100}, 0.0, accent, "200 bytes free", "of 100 bytes"},
      {{-5, 100}, 1.0, style::red(), "\u2026 free", "of 100 bytes"},
      {{5, -100}, 0.0, accent, "Capacity unavailable", "of \u2026"},
  };
  for (const auto& c : cases) {
    DriveGauge gauge(Drive{"Backup", "/media/ann/Backup", c.info, false});
    EXPECT_NEAR(usedFraction(c.info), c.fraction, 1e-9) << c.free;
    EXPECT_EQ(gauge.barColour(), c.colour) << c.free;
    EXPECT_EQ(gauge.freeText().toStdString(), c.free);
    EXPECT_EQ(gauge.totalText().toStdString(), c.total);
  }
  // A threshold belongs to the band below it: 0.9 is still orange, and red starts just above.
  EXPECT_EQ(gaugeBand(0.9000001), GaugeBand::red);
  EXPECT_EQ(gaugeBand(0.7500001), GaugeBand::orange);
}

}  // namespace
}  // namespace orvane
