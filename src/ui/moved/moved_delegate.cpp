/*
 * Draws each row of moved items as three text lines with a push button at the right, and turns a
 * click on that button, or a key on the row, into a call of putBack_ with the row's key. The
 * button is only painted, not a widget: buttonRect computes its place for both paint and
 * editorEvent, so the clickable area matches the picture. Texts and key are read from the model's
 * roles, so the delegate keeps no state per row.
 */
#include "ui/moved/moved_delegate.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>

#include "cleanup/shown_text.h"
#include "ui/look/style.h"
#include "ui/look/ui_texts.h"
#include "ui/moved/moved_model.h"
#include "ui/widgets/row_paint.h"

namespace orvane {
namespace {

constexpr int kMargin = 8, kGap = 12, kLineGap = 3, kButtonPadding = 14;

struct Fonts {
  QFont name, path, detail;
};
Fonts fontsOf(const QFont& base) {
  return {style::font(style::Font::headline, base), style::font(style::Font::caption, base),
          style::font(style::Font::caption, base)};
}

}  // namespace

// The view is both the parent, which deletes the delegate along with itself, and the reference
// kept in view_, so that reference lasts as long as the delegate.
MovedDelegate::MovedDelegate(QListView& view, std::function<void(const QByteArray&)> putBack)
    : QStyledItemDelegate(&view), view_(view), putBack_(std::move(putBack)) {}

QRect MovedDelegate::buttonRect(const QRect& row) const {
  const QFontMetrics metrics(view_.font());
  const int width = metrics.horizontalAdvance(shownText(texts::putBackButton)) + 2 * kButtonPadding;
  const int height = metrics.height() + 12;
  // With a right edge at 399 and a button 100 wide, the left side lands at 399 - 8 - 100 = 291.
  return {row.right() - kMargin - width, row.center().y() - height / 2, width, height};
}

QSize MovedDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  const Fonts fonts = fontsOf(view_.font());
  // Mirrors the steps of paint: text heights of 18, 15 and 15 need 48 + 6 + 16 = 70 pixels.
  const int text = QFontMetrics(fonts.name).height() + QFontMetrics(fonts.path).height() +
                   QFontMetrics(fonts.detail).height() + 2 * kLineGap;
  return {view_.viewport()->width(), text + 2 * kMargin};
}

void MovedDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const QRect row = option.rect;
  const QPalette& palette = option.palette;
  const bool enabled = option.state & QStyle::State_Enabled;
  if (option.state & QStyle::State_HasFocus) paintRowFocus(*painter, row, palette);

  const QRect button = buttonRect(row);
  const int left = row.left() + kMargin;
  // Keeps at least 40 pixels for the text in a very narrow row, even if it then runs under the
  // button.
  const int width = std::max(40, button.left() - kGap - left);
  const Fonts fonts = fontsOf(option.font);
  struct Line {
    QString text;
    // A reference into fonts, which therefore has to outlive lines.
    const QFont& font;
    bool secondary;
  } lines[] = {{index.data(MovedModel::NameRole).toString(), fonts.name, false},
               {index.data(MovedModel::PathRole).toString(), fonts.path, false},
               {index.data(MovedModel::DetailRole).toString(), fonts.detail, true}};
  int y = row.top() + kMargin;
  for (const Line& line : lines) {
    const QFontMetrics metrics(line.font);
    painter->setFont(line.font);
    QColor colour = line.secondary ? style::secondary(palette) : palette.color(QPalette::Text);
    if (!enabled) colour = style::tertiary(palette);
    painter->setPen(colour);
    // One line each: a long path keeps its start and its name, the middle gives way.
    painter->drawText(QRect(left, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(line.text, Qt::ElideMiddle, width));
    y += metrics.height() + kLineGap;
  }

  QStyleOptionButton push;
  push.rect = button;
  push.text = shownText(texts::putBackButton);
  push.state = enabled ? QStyle::State_Enabled | QStyle::State_Raised : QStyle::State_Raised;
  push.palette = palette;
  push.fontMetrics = QFontMetrics(view_.font());
  // The painter still holds the detail line's font, while the button was measured with the view's.
  painter->setFont(view_.font());
  view_.style()->drawControl(QStyle::CE_PushButton, &push, painter, &view_);

  painter->setPen(style::withAlpha(palette.color(QPalette::Text), 0.12));
  painter->drawLine(row.left() + kMargin, row.bottom(), row.right() - kMargin, row.bottom());
  painter->restore();
}

bool MovedDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
  // The row's own Trash entry at the moment of the click, whatever the list looked like before.
  const auto act = [&] {
    // An empty callback is skipped, yet the event still counts as handled.
    if (putBack_) putBack_(index.data(MovedModel::KeyRole).toByteArray());
    return true;
  };
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) return act();
    return false;
  }
  // Reported as handled without acting, so the view does not take a double click on the button as
  // activating the row.
  if (event->type() == QEvent::MouseButtonDblClick)
    return buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Select) return act();
  }
  return false;
}

}  // namespace orvane
