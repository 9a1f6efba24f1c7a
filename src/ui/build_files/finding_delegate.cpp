#include "ui/build_files/finding_delegate.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "cleanup/shown_text.h"
#include "ui/build_files/findings_model.h"
#include "ui/look/style.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_paint.h"
#include "ui/widgets/size_text.h"
#include "ui/widgets/verdict_badge.h"

namespace orvane {
namespace {

constexpr int kPadX = 10, kPadY = 6, kGap = 10, kLineGap = 2, kSizeWidth = 80, kButton = 24;

struct Fonts {
  QFont kind, place, path, what, size;
};
Fonts fontsFor(const QFont& base) {
  return {style::font(style::Font::body, base, QFont::DemiBold), style::font(style::Font::callout, base),
          style::font(style::Font::caption, base), style::font(style::Font::callout, base),
          style::font(style::Font::body, base, QFont::DemiBold)};
}

const Finding* findingOf(const FindingsModel& model, const QModelIndex& index) {
  if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
    return model.finding(proxy->mapToSource(index));
  return model.finding(index);
}

// The rectangles of one row's texts.
struct Lines {
  QRect first, path, what;
};
Lines linesOf(const QRect& row, const QRect& check, const Fonts& fonts, int rightEdge) {
  const int left = check.right() + 1 + kGap;
  const int width = std::max(20, rightEdge - left);
  const int h1 = QFontMetrics(fonts.kind).height(), h2 = QFontMetrics(fonts.path).height(),
            h3 = QFontMetrics(fonts.what).height();
  const int top = row.top() + kPadY;
  return {QRect(left, top, width, h1), QRect(left, top + h1 + kLineGap, width, h2),
          QRect(left, top + h1 + kLineGap + h2 + kLineGap, width, h3)};
}

}  // namespace

FindingDelegate::FindingDelegate(const FindingsModel& model, QWidget* view)
    : QStyledItemDelegate(view), model_(model), view_(view) {}

QRect FindingDelegate::checkRect(const QRect& row) const {
  const QStyle* style = view_->style();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth), h = style->pixelMetric(QStyle::PM_IndicatorHeight);
  return {row.left() + kPadX, row.top() + (row.height() - h) / 2, w, h};
}

QRect FindingDelegate::revealRect(const QRect& row) const {
  return {row.right() - kPadX - kButton + 1, row.top() + (row.height() - kButton) / 2, kButton, kButton};
}

FindingDelegate::Part FindingDelegate::partAt(const QRect& row, QPoint at) const {
  if (checkRect(row).adjusted(-4, -4, 4, 4).contains(at)) return check;
  if (revealRect(row).contains(at)) return reveal;
  return body;
}

QSize FindingDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  const Fonts fonts = fontsFor(view_->font());
  const int lines = QFontMetrics(fonts.kind).height() + kLineGap + QFontMetrics(fonts.path).height() + kLineGap +
                    QFontMetrics(fonts.what).height();
  return {200, kPadY + std::max(lines, kButton) + kPadY};
}

void FindingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const Finding* finding = findingOf(model_, index);
  if (!finding) return;
  painter->save();
  const QRect row = option.rect;
  const QPalette& palette = option.palette;
  const Fonts fonts = fontsFor(view_->font());
  paintSizeBar(*painter, row, finding->verdict, finding->size, model_.largest());
  if (option.state & QStyle::State_HasFocus)
    painter->fillRect(row, style::withAlpha(style::accent(palette), 0.08));

  QStyleOptionButton box;
  box.rect = checkRect(row);
  box.state = (finding->selectable ? QStyle::State_Enabled : QStyle::State_None) |
              (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
  box.palette = palette;
  view_->style()->drawControl(QStyle::CE_CheckBox, &box, painter, view_);

  const QRect button = revealRect(row);
  symbols::icon(symbols::Symbol::find).paint(painter, button.adjusted(4, 4, -4, -4));
  const QRect size(button.left() - kGap - kSizeWidth, row.top(), kSizeWidth, row.height());
  paintLine(*painter, size, fonts.size, palette.color(QPalette::Text), shownText(rowSizeText(finding->size)), Qt::ElideLeft,
            Qt::AlignRight | Qt::AlignVCenter);
  const QSize badge = verdictBadgeSize(finding->verdict, view_->font());
  const QPoint badgeAt(size.left() - kGap - badge.width(), row.top() + (row.height() - badge.height()) / 2);
  paintVerdictBadge(*painter, badgeAt, finding->verdict, view_->font());

  const Lines lines = linesOf(row, box.rect, fonts, badgeAt.x() - kGap);
  const QString kind = shownText(finding->kind);
  const int kindWidth = std::min(QFontMetrics(fonts.kind).horizontalAdvance(kind), lines.first.width());
  paintLine(*painter, QRect(lines.first.left(), lines.first.top(), kindWidth, lines.first.height()), fonts.kind,
            palette.color(QPalette::Text), kind, Qt::ElideRight);
  const QRect place = lines.first.adjusted(kindWidth + 6, 0, 0, 0);
  if (place.width() > 10)
    paintLine(*painter, place, fonts.place, style::secondary(palette), findingPlace(*finding), Qt::ElideMiddle);
  paintLine(*painter, lines.path, fonts.path, style::secondary(palette), displayedPath(finding->url), Qt::ElideMiddle);
  paintLine(*painter, lines.what, fonts.what, style::secondary(palette), shownText(finding->what), Qt::ElideRight);
  painter->restore();
}

bool FindingDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
  const Finding* finding = findingOf(model_, index);
  if (event->type() != QEvent::ToolTip || !finding) return QStyledItemDelegate::helpEvent(event, view, option, index);
  QString tip = displayedPath(finding->url);
  if (revealRect(option.rect).contains(event->pos())) tip = shownText(texts::showInFileManager);
  else if (partAt(option.rect, event->pos()) == check) tip = shownText(texts::selectName(displayedName(finding->url).toStdString()));
  QToolTip::showText(event->globalPos(), tip, view);
  return true;
}

}  // namespace orvane
