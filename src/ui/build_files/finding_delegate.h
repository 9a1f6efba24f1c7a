#pragma once

// Paints one finding: check box, the kind's icon, kind with the place below its location, full path, the
// explanation wrapped in full (the row is as tall as it needs), verdict badge, size with its
// bar, and the reveal button.

#include <QFont>
#include <QStyledItemDelegate>
#include <string>
#include <unordered_map>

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
  // Where the explanation is drawn, wrapped to the rectangle's width.
  QRect explanationRect(const QRect& row, const QModelIndex& index) const;
  Part partAt(const QRect& row, QPoint at) const;

 private:
  int rowHeight(int width, const std::string& what) const;

  const FindingsModel& model_;
  QWidget* view_;
  // Row heights by explanation, for one width, font and check box size: a list lays out every
  // row on each resize and search, and thousands of findings share a handful of sentences.
  mutable std::unordered_map<std::string, int> heights_;
  mutable int heightsWidth_ = -1, heightsIndicator_ = -1;
  mutable QFont heightsFont_;
};

}  // namespace orvane
