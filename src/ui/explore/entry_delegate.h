#pragma once

// Paints one Explore entry: size bar, icon, name and explanation, verdict badge, size, the
// chevron of an enterable folder, and the review button.

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

namespace orvane {

class EntriesModel;
struct Entry;

// The icon of an entry from its name alone (the file is never read): its MIME type's themed
// icon, a folder's or a package's symbol.
QString iconNameFor(const Entry& entry);

class EntryDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  enum Part { body = 0, review = 1 };

  EntryDelegate(const EntriesModel& model, QWidget* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  QRect reviewRect(const QRect& row) const;
  Part partAt(const QRect& row, QPoint at) const;

 private:
  QIcon iconFor(const Entry& entry) const;

  const EntriesModel& model_;
  QWidget* view_;
  mutable QHash<QString, QIcon> icons_;
};

}  // namespace orvane
