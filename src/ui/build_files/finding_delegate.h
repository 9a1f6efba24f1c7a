#pragma once

// Paints one finding: size bar, check box, kind with the place below its location, full
// path, explanation, verdict badge, size and the reveal button.

#include <QStyledItemDelegate>

namespace orvane {

class FindingsModel;

class FindingDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  enum Part { body = 0, check = 1, reveal = 2 };

  FindingDelegate(const FindingsModel& model, QWidget* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  QRect checkRect(const QRect& row) const;
  QRect revealRect(const QRect& row) const;
  Part partAt(const QRect& row, QPoint at) const;

 private:
  const FindingsModel& model_;
  QWidget* view_;
};

}  // namespace orvane
