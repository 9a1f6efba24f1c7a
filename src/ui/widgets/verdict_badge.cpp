/*
 * Turns a verdict into a word, an icon and a colour, then measures and paints the three as a
 * capsule. Size and painting both start from the look and from the same caption font, so a change
 * to the padding or font has to reach both or the word no longer fits. The widget only holds the
 * current verdict and hands it to these functions with its own font.
 */
#include "ui/widgets/verdict_badge.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "ui/look/style.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/row_paint.h"

namespace orvane {
namespace {

constexpr int kPadX = 8, kPadY = 3, kGap = 4;

QFont badgeFont(const QFont& base) { return style::font(style::Font::caption, base, QFont::DemiBold); }

}  // namespace

// The enum's integer value indexes texts::verdictWords, so that table has to keep the order of the
// enumerators.
VerdictLook verdictLook(Verdict verdict) {
  const auto index = static_cast<int>(verdict);
  const QString word = QString::fromUtf8(texts::verdictWords[index].data(), texts::verdictWords[index].size());
  const QColor colour = verdictColour(verdict);
  switch (verdict) {
    case Verdict::safe: return {word, symbols::icon(symbols::Symbol::info), colour};
    case Verdict::caution: return {word, symbols::icon(symbols::Symbol::warning), colour};
    case Verdict::keep: return {word, symbols::icon(symbols::Symbol::lockClosed), colour};
    // Leaves the switch for the question mark below; with no default case, compilers can warn when
    // a new enumerator is not handled.
    case Verdict::unknown: break;
  }
  return {word, symbols::icon(symbols::Symbol::question), colour};
}

// With a text height of 14 and a word 30 wide, the badge is 8 + 14 + 4 + 30 + 8 = 64 wide and 3 +
// 14 + 3 = 20 high.
QSize verdictBadgeSize(Verdict verdict, const QFont& base) {
  const QFontMetrics metrics(badgeFont(base));
  const int iconSide = metrics.height();
  return {kPadX + iconSide + kGap + metrics.horizontalAdvance(verdictLook(verdict).word) + kPadX,
          kPadY + metrics.height() + kPadY};
}

void paintVerdictBadge(QPainter& painter, QPoint topLeft, Verdict verdict, const QFont& base) {
  const VerdictLook look = verdictLook(verdict);
  const QFont font = badgeFont(base);
  const QFontMetrics metrics(font);
  const QRect rect(topLeft, verdictBadgeSize(verdict, base));
  // The painter belongs to the caller, so its font, pen and render hints are put back at the end.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath capsule;
  // A radius of half the height makes both ends semicircles.
  capsule.addRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
  painter.fillPath(capsule, style::withAlpha(look.colour, 0.14));
  const int side = metrics.height();
  look.icon.paint(&painter, QRect(rect.left() + kPadX, rect.top() + kPadY, side, side));
  painter.setFont(font);
  painter.setPen(look.colour);
  // This rectangle is as wide as the whole badge and so runs past it, but the left-aligned word
  // was measured for the size and ends kPadX before the capsule's edge.
  painter.drawText(QRect(rect.left() + kPadX + side + kGap, rect.top() + kPadY, rect.width(), side),
                   Qt::AlignLeft | Qt::AlignVCenter, look.word);
  painter.restore();
}

VerdictBadge::VerdictBadge(Verdict verdict, QWidget* parent) : QWidget(parent), verdict_(verdict) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(verdictLook(verdict).word);
}

void VerdictBadge::setVerdict(Verdict verdict) {
  verdict_ = verdict;
  setAccessibleName(verdictLook(verdict).word);
  // Words differ in width and the size policy is fixed, so the layout must ask for the hint again;
  // update() repaints even when the size stays the same.
  updateGeometry();
  update();
}

QSize VerdictBadge::sizeHint() const { return verdictBadgeSize(verdict_, font()); }

void VerdictBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintVerdictBadge(painter, {0, 0}, verdict_, font());
}

}  // namespace orvane
