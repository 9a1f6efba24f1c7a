#pragma once

// A list whose every action names the row it acts on by the row's identity (path bytes or id,
// read from `idRole`) as it was when the action began: a click acts on the item that was
// pressed even if sizes re-sorted the rows before the release, a drag carries the pressed
// item, a context menu and a key act on the item under the pointer or the current item at
// that moment. Rows re-sort under the pointer while sizes arrive, so row numbers never travel.

#include <QByteArray>
#include <QListView>
#include <functional>

class QMimeData;

namespace orvane {

class RowListView final : public QListView {
  Q_OBJECT

 public:
  // Which control of a row a point falls on (0: the row itself), given the row's rectangle.
  using HitTest = std::function<int(const QRect& row, QPoint at, const QModelIndex& index)>;
  // The drag payload of one row; nothing means the row cannot be dragged.
  using Payload = std::function<QMimeData*(const QByteArray& id)>;

  RowListView(int idRole, QWidget* parent = nullptr);
  void setHitTest(HitTest hitTest) { hitTest_ = std::move(hitTest); }
  void setPayload(Payload payload) { payload_ = std::move(payload); }

  // The pressed row's identity and control while the button is down.
  const QByteArray& pressedId() const { return pressedId_; }
  int pressedPart() const { return pressedPart_; }
  QByteArray idAt(QPoint viewportPoint) const;
  QByteArray currentId() const;
  // The payload a drag of the pressed row carries (the caller owns it); null when none.
  QMimeData* pressedPayload() const;
  // Asks for the row's context menu below the row, as the Menu key does.
  void requestMenu(const QModelIndex& index);

 signals:
  void rowClicked(const QByteArray& id, int part);
  void rowKey(const QByteArray& id, int key);
  void rowMenu(const QByteArray& id, const QPoint& globalPos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void clearPress();

  int idRole_;
  HitTest hitTest_;
  Payload payload_;
  QByteArray pressedId_;
  int pressedPart_ = 0;
  QPoint pressedAt_;
  bool dragged_ = false;
  QByteArray lastClickedId_;  // the row the last click acted on, for the double click after it
};

}  // namespace orvane
