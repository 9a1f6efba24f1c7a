#pragma once

// Paints the review sheet's rows and handles their two controls: the include box (mouse or
// Space) and the folder button that shows the item in the file manager. A row's paths and
// reasons open as selectable text on a double click or F2.

#include <QStyledItemDelegate>
#include <functional>
#include <string>

class QListView;

namespace orvane {

class ReviewDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // `reveal` gets the item's path bytes.
  ReviewDelegate(QListView& view, std::function<void(const std::string&)> reveal);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // A row's texts as read-only, selectable text over the row; nothing is ever written back.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where the controls of an item row sit, for the view's events and for tests.
  QRect checkRect(const QRect& row) const;
  QRect folderRect(const QRect& row) const;

 private:
  struct Blocks;
  Blocks layout(const QModelIndex& index, int width) const;

  QListView& view_;
  std::function<void(const std::string&)> reveal_;
};

}  // namespace orvane
