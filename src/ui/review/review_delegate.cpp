/*
 * Draws the rows of the review list and turns clicks and keys on them into actions. The layout
 * method decides a row's texts, fonts, wrapping and heights, and sizeHint, paint and the editor
 * methods go through it, so the measured height, the drawn text and the selectable overlay agree.
 * In the same way checkRect and folderRect serve both painting and hit testing. No tick is stored
 * here: it is read from and written to the model under CheckStateRole, and a folder click hands
 * the row's key to the reveal callback.
 */
#include "ui/review/review_delegate.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolTip>

#include "cleanup/shown_text.h"
#include "ui/look/style.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/review/review_model.h"
#include "ui/widgets/row_check_box.h"
#include "ui/widgets/row_paint.h"

namespace orvane {
namespace {

constexpr int kMargin = 8, kGap = 12, kFolder = 26, kLineGap = 5;
// Wrapping anywhere lets a long path without spaces break inside a name instead of running past
// the text width.
constexpr int kWrap = Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop;

ReviewModel::Kind kindOf(const QModelIndex& index) {
  return static_cast<ReviewModel::Kind>(index.data(ReviewModel::KindRole).toInt());
}


}  // namespace

// The text blocks of one row, top to bottom, each with its font, colour and height.
struct ReviewDelegate::Blocks {
  struct Block {
    QString text;
    QFont font;
    bool secondary = false;
    int flags = kWrap;
    int height = 0;
  };
  std::vector<Block> blocks;
  int textLeft = 0;
  int textWidth = 0;
  int height = 0;
};

// The view is also the parent and deletes the delegate, so view_ stays valid while rows are drawn.
ReviewDelegate::ReviewDelegate(QListView& view, std::function<void(const std::string&)> reveal)
    : QStyledItemDelegate(&view), view_(view), reveal_(std::move(reveal)) {}

// The size comes from the view's style, and layout derives the start of an item's text from it.
// For a row at (0, 0) the box starts at (8, 10).
QRect ReviewDelegate::checkRect(const QRect& row) const {
  const QStyle* style = view_.style();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth);
  const int h = style->pixelMetric(QStyle::PM_IndicatorHeight);
  return {row.left() + kMargin, row.top() + kMargin + 2, w, h};
}

// QRect::right() is the last pixel inside the rectangle. For a row at left 0 and 400 wide it is
// 399, so the button starts at 399 - 8 - 26 = 365.
QRect ReviewDelegate::folderRect(const QRect& row) const {
  return {row.right() - kMargin - kFolder, row.top() + kMargin, kFolder, kFolder};
}

ReviewDelegate::Blocks ReviewDelegate::layout(const QModelIndex& index, int width) const {
  Blocks result;
  const QFont base = view_.font();
  using Block = Blocks::Block;
  switch (kindOf(index)) {
    case ReviewModel::Kind::section:
      result.textLeft = kMargin;
      result.blocks.push_back({index.data().toString(), style::font(style::Font::callout, base, QFont::DemiBold)});
      break;
    case ReviewModel::Kind::empty:
      result.textLeft = kMargin;
      result.blocks.push_back({index.data().toString(), base, true});
      break;
    case ReviewModel::Kind::item:
      // Only the width of the box matters here and it does not depend on the row, so an empty
      // rectangle will do.
      result.textLeft = kMargin + checkRect({}).width() + kGap;
      result.blocks = {Block{index.data(ReviewModel::NameRole).toString(), style::font(style::Font::headline, base)},
                       Block{index.data(ReviewModel::PathRole).toString(), style::font(style::Font::caption, base)},
                       Block{index.data(ReviewModel::DetailRole).toString(), style::font(style::Font::caption, base), true}};
      break;
    case ReviewModel::Kind::blocked:
      result.textLeft = kMargin;
      result.blocks = {
          Block{index.data(ReviewModel::PathRole).toString(), style::font(style::Font::callout, base, QFont::Medium)},
          Block{index.data(ReviewModel::DetailRole).toString(), style::font(style::Font::callout, base), true}};
      break;
  }
  const bool item = kindOf(index) == ReviewModel::Kind::item;
  // Items also give up room for the folder button. With a width of 400 and a 16-pixel box, the
  // text starts at 8 + 16 + 12 = 36 and gets 400 - 36 - 8 - 38 = 318. The floor of 40 keeps the
  // width positive in a very narrow view.
  result.textWidth = std::max(40, width - result.textLeft - kMargin - (item ? kFolder + kGap : 0));
  int y = kMargin;
  for (auto& block : result.blocks) {
    // Measures with the font, flags and width that paint draws with; a difference would cut off or
    // misplace lines. The tall rectangle just leaves room for any number of wrapped lines.
    block.height = QFontMetrics(block.font).boundingRect(QRect(0, 0, result.textWidth, 100000), block.flags, block.text).height();
    y += block.height + kLineGap;
  }
  // The gap after the last block is taken back and the bottom margin added. Two blocks of 20 bring
  // y to 8 + 25 + 25 = 58, so the height is 61. An item is at least 26 + 16 = 42 high, so its
  // folder button fits.
  result.height = std::max(y - kLineGap + kMargin, item ? kFolder + 2 * kMargin : 0);
  return result;
}

// Wrapping makes the height depend on the viewport's width, so a hint holds for that width only
// and must be asked for again after a resize.
QSize ReviewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int width = view_.viewport()->width();
  return {width, layout(index, width).height};
}

void ReviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The painter is shared with the other rows, so the font and pen set below must not leak out.
  painter->save();
  const QRect row = option.rect;
  const QPalette& palette = option.palette;
  const auto kind = kindOf(index);
  if (option.state & QStyle::State_HasFocus && kind == ReviewModel::Kind::item) paintRowFocus(*painter, row, palette);
  if (kind == ReviewModel::Kind::item) {
    paintRowCheckBox(*painter, checkRect(row), index.data(Qt::CheckStateRole).toInt() == Qt::Checked, true, palette);
    const QRect folder = folderRect(row);
    symbols::icon(symbols::Symbol::folder).paint(painter, folder.adjusted(3, 3, -3, -3));
  }
  // Lays the row out by its actual width. If that were less than the viewport width used in
  // sizeHint, the text could wrap to more lines than the row has room for.
  const Blocks blocks = layout(index, row.width());
  int y = row.top() + kMargin;
  for (const auto& block : blocks.blocks) {
    painter->setFont(block.font);
    painter->setPen(block.secondary ? style::secondary(palette) : palette.color(QPalette::Text));
    painter->drawText(QRect(row.left() + blocks.textLeft, y, blocks.textWidth, block.height), block.flags, block.text);
    y += block.height + kLineGap;
  }
  if (kind == ReviewModel::Kind::section) {
    painter->setPen(style::withAlpha(palette.color(QPalette::Text), 0.15));
    painter->drawLine(row.left() + kMargin, row.bottom(), row.right() - kMargin, row.bottom());
  }
  painter->restore();
}

// Returning true tells the view that the event was handled. The base class is not called, so its
// own check box handling cannot toggle a second time.
bool ReviewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (kindOf(index) != ReviewModel::Kind::item) return false;
  auto toggle = [&] {
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  };
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    // The clickable area is 4 pixels larger than the box on each side, which makes a small target
    // easier to hit.
    if (checkRect(option.rect).adjusted(-4, -4, 4, 4).contains(at)) return toggle();
    if (folderRect(option.rect).contains(at)) {
      // The row's own path at the moment of the click.
      reveal_(index.data(ReviewModel::KeyRole).toByteArray().toStdString());
      return true;
    }
    return false;
  }
  // A double click on a control is swallowed so that two quick clicks there do not open the text
  // editor. Anywhere else false lets the view go on and open it.
  if (event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return checkRect(option.rect).adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint()) ||
           folderRect(option.rect).contains(mouse->position().toPoint());
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) return toggle();
  }
  return false;
}

// Returning null means no editor opens, as for section headings and the empty note.
QWidget* ReviewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  if (kindOf(index) != ReviewModel::Kind::item && kindOf(index) != ReviewModel::Kind::blocked) return nullptr;
  auto* text = new QPlainTextEdit(parent);
  text->setObjectName(QStringLiteral("rowText"));
  text->setReadOnly(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setFrameShape(QFrame::StyledPanel);
  return text;
}

void ReviewDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* text = qobject_cast<QPlainTextEdit*>(editor);
  if (!text) return;
  QStringList lines;
  // Only the texts are used, in the order they are painted; the width affects their heights, not
  // their content.
  for (const auto& block : layout(index, view_.viewport()->width()).blocks) lines << block.text;
  text->setPlainText(lines.join(QLatin1Char('\n')));
  text->selectAll();  // ready to copy at once
}

// Follows the text area from layout, 4 pixels wider on each side. With text at 36 and 318 wide,
// the editor covers 32 to 357, between a box ending at 23 and a folder button starting at 365.
void ReviewDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const Blocks blocks = layout(index, option.rect.width());
  // Over the texts only: the include box and the folder button stay visible beside it.
  editor->setGeometry(option.rect.left() + blocks.textLeft - 4, option.rect.top() + 2, blocks.textWidth + 8,
                      option.rect.height() - 4);
}

// Only the folder button has a tip of its own. Elsewhere the base class shows the model's
// ToolTipRole, which is the full path for items and blocked rows.
bool ReviewDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (event->type() == QEvent::ToolTip && kindOf(index) == ReviewModel::Kind::item &&
      folderRect(option.rect).contains(event->pos())) {
    QToolTip::showText(event->globalPos(), shownText(texts::showThisPath), view);
    return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace orvane
