/*
 * Paints one drive as a row of icon, name, free space and total, with a rounded bar beneath.
 * setDrive stores a copy of the drive, and the texts, colour, size hint and painting are all
 * worked out from that copy on demand, so nothing else needs to be kept in step. The share of used
 * space and its colour band come from the gauge rules.
 */
#include "ui/window/drive_gauge.h"

#include <QPainter>
#include <QPainterPath>

#include "cleanup/shown_text.h"
#include "core/byte_text.h"
#include "ui/look/style.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/window/gauge_rules.h"

namespace orvane {
namespace {

constexpr int kBarHeight = 9;
constexpr int kSpacing = 5;

QFont nameFont(const QFont& base) { return style::font(style::Font::callout, base, QFont::DemiBold); }
QFont freeFont(const QFont& base) { return style::font(style::Font::title3, base, QFont::Bold); }

}  // namespace

DriveGauge::DriveGauge(const Drive& drive, QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setDrive(drive);
}

// The copy is stored first because freeText and totalText read it for the accessible description,
// which stands in for the painted text that screen readers cannot see.
void DriveGauge::setDrive(const Drive& drive) {
  drive_ = drive;
  setAccessibleName(displayedPath(drive.name));
  setAccessibleDescription(freeText() + QLatin1Char(' ') + totalText());
  update();
}

QString DriveGauge::freeText() const {
  // A total of zero or less means the size is not known, so no free figure is given; usedFraction
  // returns 0 for the same case and the bar stays empty.
  if (drive_.info.total < 1) return shownText(texts::capacityUnavailable);
  return shownText(texts::freeText(byteText(drive_.info.free)));
}

QString DriveGauge::totalText() const { return shownText(texts::ofTotal(byteText(drive_.info.total))); }

// With 1000 in total and 200 free, the used fraction is 0.8 and the bar is orange; with 50 free it
// is 0.95 and red.
QColor DriveGauge::barColour() const {
  switch (gaugeBand(usedFraction(drive_.info))) {
    case GaugeBand::red: return style::red();
    case GaugeBand::orange: return style::orange();
    case GaugeBand::accent: break;
  }
  return style::accent(palette());
}

// The height is the free-space font's line plus gap and bar: a 24 pixel line gives 24 + 5 + 9 =
// 38.
QSize DriveGauge::sizeHint() const {
  const QFontMetrics free(freeFont(font()));
  return {QFontMetrics(nameFont(font())).horizontalAdvance(displayedPath(drive_.name)) + free.horizontalAdvance(freeText()) +
              fontMetrics().horizontalAdvance(totalText()) + 60,
          free.height() + kSpacing + kBarHeight};
}

// The width may drop below the hint because the name is shortened to fit; the height may not, as
// text row and bar need all of it.
QSize DriveGauge::minimumSizeHint() const { return {160, sizeHint().height()}; }

void DriveGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics freeMetrics(freeFont(font()));
  const int rowHeight = freeMetrics.height();
  // All three texts are drawn on this one baseline, so their different font sizes still line up.
  const int baseline = freeMetrics.ascent();
  const int iconSide = fontMetrics().height();
  int x = 0;

  const auto symbol = drive_.isMac ? symbols::Symbol::computer : symbols::Symbol::externalDrive;
  symbols::icon(symbol).paint(&painter, QRect(x, baseline - iconSide + 2, iconSide, iconSide));
  x += iconSide + 6;

  // Right-aligned texts first, so the name gets what is left.
  const QFont caption = style::font(style::Font::caption, font());
  const QString total = totalText();
  const int totalWidth = QFontMetrics(caption).horizontalAdvance(total);
  const QString free = freeText();
  const int freeWidth = freeMetrics.horizontalAdvance(free);
  // Positions run from the right edge inwards. At a width of 400, with a total 60 wide and a free
  // text 90 wide, the total starts at 340 and the free text at 340 - 6 - 90 = 244.
  const int totalX = width() - totalWidth;
  const int freeX = totalX - 6 - freeWidth;

  painter.setFont(nameFont(font()));
  painter.setPen(palette().color(QPalette::WindowText));
  // Measured with the name font set on the painter just above. In a narrow widget the space left
  // can turn negative, hence the floor of 0.
  const QString name = QFontMetrics(painter.font()).elidedText(displayedPath(drive_.name), Qt::ElideMiddle,
                                                               std::max(0, freeX - 4 - x));
  painter.drawText(x, baseline, name);
  painter.setFont(freeFont(font()));
  painter.drawText(freeX, baseline, free);
  painter.setFont(caption);
  painter.setPen(style::secondary(palette()));
  painter.drawText(totalX, baseline, total);

  const QRectF track(0, rowHeight + kSpacing, width(), kBarHeight);
  QPainterPath trackPath;
  trackPath.addRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
  painter.fillPath(trackPath, style::withAlpha(style::secondary(palette()), 0.15));
  const double filled = usedFraction(drive_.info) * track.width();
  if (filled > 0) {
    QPainterPath bar;
    // A bar shorter than its height could not have round ends, so any use above zero gets at least
    // 9 pixels: 1% of a 400 pixel track would be 4 and is drawn as 9.
    bar.addRoundedRect(QRectF(track.left(), track.top(), std::max(filled, double(kBarHeight)), kBarHeight),
                       kBarHeight / 2.0, kBarHeight / 2.0);
    painter.fillPath(bar, barColour());
  }
}

}  // namespace orvane
