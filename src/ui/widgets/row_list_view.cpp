/*
 * Turns mouse, keyboard and menu events on a list into signals that carry a row's identity. A
 * press stores the identity, the control and the point; a move may turn that press into a drag;
 * the release turns what is left of it into a click. The click's identity is then kept for a
 * double click that may follow. Menus and keys read the row at the moment of their own event and
 * do not use the press.
 */
#include "ui/widgets/row_list_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace orvane {

RowListView::RowListView(int idRole, QWidget* parent) : QListView(parent), idRole_(idRole) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  // Sends moves with no button held as well, which is why mouseMoveEvent checks the buttons first.
  setMouseTracking(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QByteArray RowListView::idAt(QPoint viewportPoint) const {
  const QModelIndex index = indexAt(viewportPoint);
  return index.isValid() ? index.data(idRole_).toByteArray() : QByteArray();
}

QByteArray RowListView::currentId() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.data(idRole_).toByteArray() : QByteArray();
}

QMimeData* RowListView::pressedPayload() const {
  return pressedId_.isEmpty() || !payload_ ? nullptr : payload_(pressedId_);
}

void RowListView::requestMenu(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QRect rect = visualRect(index);
  // The menu opens at the row's lower edge, 24 pixels in from its left, in screen coordinates.
  emit rowMenu(index.data(idRole_).toByteArray(), viewport()->mapToGlobal(rect.bottomLeft() + QPoint(24, 0)));
}

void RowListView::clearPress() {
  pressedId_.clear();
  pressedPart_ = 0;
  dragged_ = false;
}

void RowListView::mousePressEvent(QMouseEvent* event) {
  // Any new press, with whichever button, ends the earlier one; a right press therefore leaves
  // nothing to click or drag.
  clearPress();
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid()) {
      pressedId_ = index.data(idRole_).toByteArray();
      // The control is settled now, while the row's rectangle still matches the point; by the
      // release the row may have moved.
      pressedPart_ = hitTest_ ? hitTest_(visualRect(index), at, index) : 0;
      pressedAt_ = at;
    }
  }
  QListView::mousePressEvent(event);
}

void RowListView::mouseMoveEvent(QMouseEvent* event) {
  // Moves without a pressed row go to QListView for hovering. Those with one stop here, so the
  // base class does not start its own drag or selection.
  if (!(event->buttons() & Qt::LeftButton) || pressedId_.isEmpty()) {
    QListView::mouseMoveEvent(event);
    return;
  }
  // Small jitters stay a click. With a start distance of 10, a move of 6 across and 5 down adds up
  // to 11 and starts the drag.
  if (dragged_ || (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
    return;
  // Set before the payload is asked for: a row that cannot be dragged still counts as dragged, so
  // its release is no click and the payload is asked for once per press.
  dragged_ = true;
  if (QMimeData* payload = pressedPayload()) {
    auto* drag = new QDrag(this);
    drag->setMimeData(payload);
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
  }
}

void RowListView::mouseReleaseEvent(QMouseEvent* event) {
  // Copied first, because clearPress empties both members before the signal is sent.
  const QByteArray id = pressedId_;
  const int part = pressedPart_;
  // The release must fall inside the viewport, but not on the same row: the pressed identity
  // counts even if another row is under the pointer by then.
  const bool click = event->button() == Qt::LeftButton && !dragged_ && !id.isEmpty() &&
                     viewport()->rect().contains(event->position().toPoint());
  clearPress();
  QListView::mouseReleaseEvent(event);
  lastClickedId_ = click ? id : QByteArray();
  // Emitted last, with the press cleared and the click remembered, since a slot may replace the
  // rows.
  if (click) emit rowClicked(id, part);
}

void RowListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click acts again only on the row the first click acted on
  // (a check box toggles twice). When the first click replaced the rows, as entering a folder
  // does, the second press would land on a row the person never saw: it does nothing.
  const bool sameRow = event->button() == Qt::LeftButton && !lastClickedId_.isEmpty() &&
                       idAt(event->position().toPoint()) == lastClickedId_;
  lastClickedId_.clear();
  // Handled as an ordinary press, so the release after it sends a second rowClicked.
  if (sameRow) {
    mousePressEvent(event);
    return;
  }
  // With no press stored, the release that follows finds an empty identity and sends nothing.
  clearPress();
  event->accept();
}

void RowListView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (menuKey) {
    requestMenu(currentIndex());
    event->accept();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select) {
    const QByteArray id = currentId();
    // Without a current row, or with one that has no identity, the key goes on to QListView.
    if (!id.isEmpty()) {
      emit rowKey(id, key);
      event->accept();
      return;
    }
  }
  QListView::keyPressEvent(event);
}

void RowListView::contextMenuEvent(QContextMenuEvent* event) {
  QByteArray id;
  if (event->reason() == QContextMenuEvent::Mouse) {
    // Mouse menus come through the viewport, in its coordinates.
    const QPoint at = event->pos();
    id = idAt(at);
    // The row under the pointer becomes current, so the menu and the highlighted row agree.
    if (!id.isEmpty()) setCurrentIndex(indexAt(at));
  } else {
    id = currentId();
  }
  if (!id.isEmpty()) emit rowMenu(id, event->globalPos());
  // Accepted even over empty space, so the event does not travel on to a parent widget.
  event->accept();
}

}  // namespace orvane
