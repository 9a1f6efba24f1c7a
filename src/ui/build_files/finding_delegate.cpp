/*
 * Paints findings as list rows, measures how tall those rows must be, and tells which part of a
 * row lies under a point. Small geometry helpers derive positions from the row rectangle plus the
 * view's font and style; painting, hit testing, sizing and tool tips share them, so what is drawn
 * and what reacts to the mouse stay in step. Row heights are cached by explanation text and hold
 * for one width, font and check box size. A changed margin or font therefore has to go through the
 * shared helpers, not into the painting alone.
 */
#include "ui/build_files/finding_delegate.h"

#include <QAbstractItemView>
#include <QListView>
#include <QAbstractProxyModel>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "cleanup/shown_text.h"
#include "ui/build_files/findings_model.h"
#include "ui/look/kind_icons.h"
#include "ui/look/style.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_check_box.h"
#include "ui/widgets/row_paint.h"
#include "ui/widgets/size_text.h"
#include "ui/widgets/verdict_badge.h"

namespace orvane {
namespace {

// Pixels. The size column has a fixed width, so sizes and the right edges of the badges line up
// from row to row.
constexpr int kPadX = 10, kPadY = 4, kGap = 10, kLineGap = 2, kSizeWidth = 80, kButton = 24, kKindIcon = 22;

// fontsFor fills these by position, so a reordered field silently takes another one's font.
struct Fonts {
  QFont kind, place, path, what, size;
};
Fonts fontsFor(const QFont& base) {
  return {style::font(style::Font::body, base, QFont::DemiBold), style::font(style::Font::callout, base),
          style::font(style::Font::caption, base), style::font(style::Font::callout, base),
          style::font(style::Font::body, base, QFont::DemiBold)};
}

// The view's indexes may belong to a proxy, while the model looks up only its own, so one proxy
// level is unwrapped here. Callers have to handle a null result.
const Finding* findingOf(const FindingsModel& model, const QModelIndex& index) {
  if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
    return model.finding(proxy->mapToSource(index));
  return model.finding(index);
}

// The row's head: its first two lines (kind and path), beside which the check box, badge, size
// and reveal button sit. The explanation below has the whole width to wrap in.
QRect headOf(const QRect& row, const QFont& base) {
  // Only the row's left, top and width are read, never its height; rowHeight relies on this when
  // it passes a row one pixel high.
  const Fonts fonts = fontsFor(base);
  return {row.left(), row.top() + kPadY, row.width(),
          QFontMetrics(fonts.kind).height() + kLineGap + QFontMetrics(fonts.path).height()};
}

// The left edge of a row's texts, and the right edge of the head's texts that leaves room for
// the badge, the size and the reveal button.
int kindIconLeft(const QRect& row, const QWidget& view) {
  // With an indicator 16 wide and a row starting at 0, the kind icon starts at 10 + 16 + 10 = 36
  // and the texts at 36 + 22 + 10 = 68.
  return row.left() + kPadX + view.style()->pixelMetric(QStyle::PM_IndicatorWidth) + kGap;
}
int textLeft(const QRect& row, const QWidget& view) {
  return kindIconLeft(row, view) + kKindIcon + kGap;
}
int badgeLeft(const QRect& row, Verdict verdict, const QFont& base) {
  // Worked from the right edge inwards; the + 1 is there because QRect::right() is the last pixel
  // inside. In a row 600 wide, right() is 599: the button starts at 566, the size at 476, and the
  // badge ends just before 466, whatever its width.
  return row.right() - kPadX - kButton + 1 - kGap - kSizeWidth - kGap - verdictBadgeSize(verdict, base).width();
}
int textWidth(const QRect& row, Verdict verdict, const QWidget& view) {
  // The floor of 20 keeps the width positive in a row too narrow for its fixed parts.
  return std::max(20, badgeLeft(row, verdict, view.font()) - kGap - textLeft(row, view));
}
int explanationWidth(const QRect& row, const QWidget& view) {
  return std::max(20, row.right() - kPadX + 1 - textLeft(row, view));
}

// The explanation wraps: the reason an item is blocked is always there to read in full.
constexpr int kWrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
int explanationHeight(const QFont& font, int width, const QString& text) {
  // The height of 100,000 only gives the text room to wrap. The flags and font must be those
  // paint() draws with, or the row comes out too short or too tall.
  return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100'000), kWrap, text).height();
}

}  // namespace

FindingDelegate::FindingDelegate(const FindingsModel& model, QWidget* view)
    : QStyledItemDelegate(view), model_(model), view_(view) {}

// Centred on the head rather than the row, so a long explanation doesn't pull the box down.
QRect FindingDelegate::checkRect(const QRect& row) const {
  const QStyle* style = view_->style();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth), h = style->pixelMetric(QStyle::PM_IndicatorHeight);
  const QRect head = headOf(row, view_->font());
  return {row.left() + kPadX, head.top() + (head.height() - h) / 2, w, h};
}

QRect FindingDelegate::revealRect(const QRect& row) const {
  const QRect head = headOf(row, view_->font());
  return {row.right() - kPadX - kButton + 1, head.top() + (head.height() - kButton) / 2, kButton, kButton};
}

QRect FindingDelegate::explanationRect(const QRect& row, const QModelIndex& index) const {
  const Finding* finding = findingOf(model_, index);
  if (!finding) return {};
  const int top = headOf(row, view_->font()).bottom() + 1 + kLineGap;
  // The exact inverse of rowHeight: with a head of 34 and a text of 30 the row is 4 + 34 + 2 + 30
  // + 4 = 74 high, the text starts at 40, and 73 - 4 - 40 + 1 gives back 30.
  return {textLeft(row, *view_), top, explanationWidth(row, *view_), row.bottom() - kPadY - top + 1};
}

FindingDelegate::Part FindingDelegate::partAt(const QRect& row, QPoint at) const {
  // Four pixels of slack on each side make the box easier to hit; it is tested first, so it wins
  // where the areas meet.
  if (checkRect(row).adjusted(-4, -4, 4, 4).contains(at)) return check;
  if (revealRect(row).contains(at)) return reveal;
  return body;
}

int FindingDelegate::rowHeight(int width, const std::string& what) const {
  const QFont& base = view_->font();
  const int indicator = view_->style()->pixelMetric(QStyle::PM_IndicatorWidth);
  // The cache is keyed by text alone, so anything else the height depends on must be compared here
  // and empty it on a change. Findings with the same explanation share one entry.
  if (width != heightsWidth_ || indicator != heightsIndicator_ || base != heightsFont_) {
    heights_.clear();
    heightsWidth_ = width;
    heightsIndicator_ = indicator;
    heightsFont_ = base;
  }
  const auto known = heights_.find(what);
  if (known != heights_.end()) return known->second;
  const QRect row(0, 0, width, 1);
  const int height = kPadY + headOf(row, base).height() + kLineGap +
                     explanationHeight(fontsFor(base).what, explanationWidth(row, *view_), shownText(what)) + kPadY;
  heights_.emplace(what, height);
  return height;
}

QSize FindingDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // As wide as the list shows it: the explanation's height depends on it.
  int width = option.rect.width();
  if (const auto* list = qobject_cast<const QListView*>(view_)) width = list->viewport()->width() - 2 * list->spacing();
  const Finding* finding = findingOf(model_, index);
  // Only the height is measured; the width is a constant. Below 200 the text is still measured as
  // if it had 200.
  return {200, rowHeight(std::max(width, 200), finding ? finding->what : std::string())};
}

void FindingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const Finding* finding = findingOf(model_, index);
  // Leaves before save(), so that save() and restore() stay paired.
  if (!finding) return;
  painter->save();
  // An ignored finding, shown on request, is drawn faded.
  if (const auto* filter = qobject_cast<const FindingsFilter*>(index.model()); filter && filter->isIgnored(*finding))
    painter->setOpacity(0.5);
  const QRect row = option.rect;
  const QPalette& palette = option.palette;
  const Fonts fonts = fontsFor(view_->font());
  if (option.state & QStyle::State_HasFocus) paintRowFocus(*painter, row, palette);

  paintRowCheckBox(*painter, checkRect(row), index.data(Qt::CheckStateRole).toInt() == Qt::Checked, finding->selectable,
                   palette);

  const QRect button = revealRect(row);
  symbols::icon(symbols::Symbol::find).paint(painter, button.adjusted(4, 4, -4, -4));
  const QRect head = headOf(row, view_->font());
  // The size's column between badge and button; it has to match the widths badgeLeft subtracts.
  const QRect size(button.left() - kGap - kSizeWidth, head.top(), kSizeWidth, head.height());
  paintLine(*painter, size, fonts.size, palette.color(QPalette::Text), shownText(rowSizeText(finding->size)), Qt::ElideLeft,
            Qt::AlignRight | Qt::AlignVCenter);
  paintSizeBar(*painter, size, QFontMetrics(fonts.size).height(), finding->verdict, finding->size, model_.largest());
  const QSize badge = verdictBadgeSize(finding->verdict, view_->font());
  const QPoint badgeAt(badgeLeft(row, finding->verdict, view_->font()), head.top() + (head.height() - badge.height()) / 2);
  paintVerdictBadge(*painter, badgeAt, finding->verdict, view_->font());

  const int left = textLeft(row, *view_), width = textWidth(row, finding->verdict, *view_);
  const int h1 = QFontMetrics(fonts.kind).height(), h2 = QFontMetrics(fonts.path).height();
  const int top = row.top() + kPadY;
  const QString kind = shownText(finding->kind);
  buildKindIcon(finding->kind).paint(painter, QRect(kindIconLeft(row, *view_), top, kKindIcon, kKindIcon), Qt::AlignCenter,
                                     finding->selectable ? QIcon::Normal : QIcon::Disabled);
  // Rounded up, so a title that fits is never elided by a fraction of a pixel.
  const int kindWidth = std::min(int(std::ceil(QFontMetricsF(fonts.kind).horizontalAdvance(kind))) + 1, width);
  paintLine(*painter, QRect(left, top, kindWidth, h1), fonts.kind, palette.color(QPalette::Text), kind, Qt::ElideRight);
  // The place gets what the title leaves: of 300 pixels, a title 121 wide leaves 300 - 121 - 6 =
  // 173. A title that fills the line makes this negative, and the place is then skipped.
  const QRect place(left + kindWidth + 6, top, width - kindWidth - 6, h1);
  if (place.width() > 10)
    paintLine(*painter, place, fonts.place, style::secondary(palette), findingPlace(*finding), Qt::ElideMiddle);
  // The project's last change at the end of the path line; the path gives way to it.
  int pathWidth = width;
  if (const QString changed = index.data(FindingsModel::LastChangedRole).toString(); !changed.isEmpty()) {
    // Capped at half the line, so the path keeps the rest less the gap. Even at the minimum width
    // of 20 that is 20 - 10 - 10 = 0, never negative.
    const int changedWidth = std::min(int(std::ceil(QFontMetricsF(fonts.path).horizontalAdvance(changed))) + 1, width / 2);
    paintLine(*painter, QRect(left + width - changedWidth, top + h1 + kLineGap, changedWidth, h2), fonts.path,
              style::secondary(palette), changed, Qt::ElideRight, Qt::AlignRight | Qt::AlignVCenter);
    pathWidth = width - changedWidth - kGap;
  }
  paintLine(*painter, QRect(left, top + h1 + kLineGap, pathWidth, h2), fonts.path, style::secondary(palette),
            displayedPath(finding->url), Qt::ElideMiddle);
  painter->setFont(fonts.what);
  painter->setPen(style::secondary(palette));
  // Same text, font and flags as rowHeight measured, so the wrapped lines fill the rectangle
  // exactly.
  painter->drawText(explanationRect(row, index), kWrap, shownText(finding->what));
  painter->restore();
}

bool FindingDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
  const Finding* finding = findingOf(model_, index);
  // Other events, and rows without a finding, go to the base class.
  if (event->type() != QEvent::ToolTip || !finding) return QStyledItemDelegate::helpEvent(event, view, option, index);
  QString tip = displayedPath(finding->url);
  // The button and the check box explain their action; anywhere else the tip is the path, which
  // the row may have elided.
  if (revealRect(option.rect).contains(event->pos())) tip = shownText(texts::showInFileManager);
  else if (partAt(option.rect, event->pos()) == check) tip = shownText(texts::selectName(displayedName(finding->url).toStdString()));
  QToolTip::showText(event->globalPos(), tip, view);
  return true;
}

}  // namespace orvane
