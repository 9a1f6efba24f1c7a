/*
 * Paints Explore rows and answers questions about their geometry. A row is laid out from its right
 * edge inwards: review button, chevron slot, size, verdict badge; the name and explanation take
 * the width that remains. Painting, tooltips and hit testing take the button's place from the same
 * function, so a click lands on what is drawn. The entry is looked up in the model at each paint
 * or tooltip, and icons are kept per icon name.
 */
#include "ui/explore/entry_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMimeDatabase>
#include <QPainter>
#include <QToolTip>

#include "cleanup/shown_text.h"
#include "core/paths.h"
#include "ui/explore/entries_model.h"
#include "ui/look/style.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_paint.h"
#include "ui/widgets/size_text.h"
#include "ui/widgets/verdict_badge.h"

namespace orvane {
namespace {

constexpr int kPadX = 10, kPadY = 6, kGap = 10, kIcon = 28, kSizeWidth = 80, kButton = 26, kChevron = 14;

}  // namespace

namespace {

// The type a name suggests; the file itself is never read.
QMimeType typeOf(const Entry& entry) {
  // Built once and shared by later calls. Matching by extension alone keeps painting free of reads
  // of the listed files.
  static const QMimeDatabase database;
  const std::string_view name = lastComponent(entry.url);
  return database.mimeTypeForFile(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                  QMimeDatabase::MatchExtension);
}

}  // namespace

QString iconNameFor(const Entry& entry) {
  // A package is tested first because it may also be a directory and must not look like a plain
  // folder.
  if (entry.isPackage) return QStringLiteral("package-x-generic");
  if (entry.isDir) return QStringLiteral("folder");
  return typeOf(entry).iconName();
}

EntryDelegate::EntryDelegate(const EntriesModel& model, QWidget* view)
    : QStyledItemDelegate(view), model_(model), view_(view) {}

QIcon EntryDelegate::iconFor(const Entry& entry) const {
  // The icon name is the cache key, so files of one type share a single theme lookup, and a
  // fallback is remembered just like a themed icon.
  const QString name = iconNameFor(entry);
  if (const auto found = icons_.constFind(name); found != icons_.constEnd()) return *found;
  QIcon icon;
  if (entry.isPackage) icon = symbols::icon(symbols::Symbol::package);
  else if (entry.isDir) icon = symbols::icon(symbols::Symbol::folder);
  else {
    // Most themes draw only the generic kinds (image, video, text…), not every type.
    for (const QString& candidate : {name, typeOf(entry).genericIconName(), QStringLiteral("text-x-generic")})
      if (QIcon::hasThemeIcon(candidate)) {
        icon = QIcon::fromTheme(candidate);
        break;
      }
    if (icon.isNull()) icon = view_->style()->standardIcon(QStyle::SP_FileIcon);
  }
  icons_.insert(name, icon);
  return icon;
}

QRect EntryDelegate::reviewRect(const QRect& row) const {
  // QRect::right() is the last pixel inside, hence the + 1. For a row from 0 with width 400 it is
  // 399, so the button covers 364 to 389 and leaves 10 pixels.
  return {row.right() - kPadX - kButton + 1, row.top() + (row.height() - kButton) / 2, kButton, kButton};
}

EntryDelegate::Part EntryDelegate::partAt(const QRect& row, QPoint at) const {
  return reviewRect(row).contains(at) ? review : body;
}

QSize EntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  const QFont base = view_->font();
  // One body line, a 2 pixel gap and two caption lines. With heights 17 and 14 that is 47, so the
  // row is 59 high; with very small fonts the 28 pixel icon decides and the row is 40.
  const int text = QFontMetrics(style::font(style::Font::body, base)).height() + 2 +
                   2 * QFontMetrics(style::font(style::Font::caption, base)).height();
  return {200, kPadY + std::max({text, kIcon, kButton}) + kPadY};
}

void EntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const Entry* entry = model_.entry(index);
  if (!entry) return;
  painter->save();
  const QRect row = option.rect;
  const QPalette& palette = option.palette;
  const QFont base = view_->font();
  if (option.state & QStyle::State_HasFocus) paintRowFocus(*painter, row, palette);

  const QRect icon(row.left() + kPadX, row.top() + (row.height() - kIcon) / 2, kIcon, kIcon);
  iconFor(*entry).paint(painter, icon);

  const QRect button = reviewRect(row);
  symbols::icon(symbols::Symbol::checklist)
      .paint(painter, button.adjusted(4, 4, -4, -4), Qt::AlignCenter, reviewable(*entry) ? QIcon::Normal : QIcon::Disabled);
  // The slot is reserved even when no chevron is drawn, so the sizes line up across rows. In a 400
  // pixel row it starts at 340 and the size column at 250.
  const QRect chevron(button.left() - kGap - kChevron, row.top() + (row.height() - kChevron) / 2, kChevron, kChevron);
  if (enterable(*entry)) {
    painter->setOpacity(0.6);
    symbols::icon(symbols::Symbol::chevron).paint(painter, chevron);
    painter->setOpacity(1.0);
  }
  const QRect size(chevron.left() - kGap - kSizeWidth, row.top(), kSizeWidth, row.height());
  const QFont sizeFont = style::font(style::Font::body, base, QFont::DemiBold);
  paintLine(*painter, size, sizeFont, palette.color(QPalette::Text), shownText(rowSizeText(entry->size)), Qt::ElideLeft,
            Qt::AlignRight | Qt::AlignVCenter);
  paintSizeBar(*painter, size, QFontMetrics(sizeFont).height(), entry->info.verdict, entry->size, model_.largest());
  const QSize badge = verdictBadgeSize(entry->info.verdict, base);
  const QPoint badgeAt(size.left() - kGap - badge.width(), row.top() + (row.height() - badge.height()) / 2);
  paintVerdictBadge(*painter, badgeAt, entry->info.verdict, base);

  const int left = icon.right() + 1 + kGap;
  // The floor of 20 keeps the text width from going negative in a narrow row. With the size column
  // at 250 and a badge 60 wide, the badge starts at 180, the text at 48, and 120 remain.
  const int width = std::max(20, badgeAt.x() - 12 - left);
  const QFont nameFont = style::font(style::Font::body, base, QFont::Medium);
  const QFont whatFont = style::font(style::Font::caption, base);
  const int nameHeight = QFontMetrics(nameFont).height();
  const int whatHeight = 2 * QFontMetrics(whatFont).height();
  const QString what = shownText(entry->info.what);
  // Measured wrapped in a tall rectangle, then capped at two lines; text beyond that is clipped
  // when drawn.
  const int whatUsed =
      std::min(whatHeight, QFontMetrics(whatFont).boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, what).height());
  const int top = row.top() + (row.height() - nameHeight - 2 - whatUsed) / 2;
  paintLine(*painter, QRect(left, top, width, nameHeight), nameFont, palette.color(QPalette::Text),
            displayedName(entry->url), Qt::ElideMiddle);
  painter->setFont(whatFont);
  painter->setPen(style::secondary(palette));
  painter->drawText(QRect(left, top + nameHeight + 2, width, whatUsed), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    what);
  painter->restore();
}

bool EntryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
  const Entry* entry = model_.entry(index);
  if (event->type() != QEvent::ToolTip || !entry) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const bool onButton = reviewRect(option.rect).contains(event->pos());
  // The row may elide the name, so its tooltip gives the path.
  QToolTip::showText(event->globalPos(), onButton ? shownText(texts::reviewAMove) : displayedPath(entry->url), view);
  return true;
}

}  // namespace orvane
