#pragma once

// Paints the "Recently Moved" rows (name, path elided in the middle, size and time) and their
// painted "Put back…" button, which hands over the row's Trash entry at the moment of the
// click (mouse, or Space on the current row).

#include <QStyledItemDelegate>
#include <functional>

class QListView;

namespace orvane {

class MovedDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // `putBack` gets the row's KeyRole bytes.
  MovedDelegate(QListView& view, std::function<void(const QByteArray&)> putBack);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // Where a row's button sits, for the view's events and for tests.
  QRect buttonRect(const QRect& row) const;

 private:
  QListView& view_;
  std::function<void(const QByteArray&)> putBack_;
};

}  // namespace orvane
