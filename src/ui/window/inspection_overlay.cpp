/*
 * Floats a panel with an endless progress bar, two texts and a cancel button in the middle of its
 * parent. Every coordinator signal it listens to leads to follow, which reads the whole state
 * again and decides on texts, button and visibility, so the order in which the signals arrive does
 * not matter. No layout holds the panel, so it positions itself when shown and, through an event
 * filter, when the parent is resized.
 */
#include "ui/window/inspection_overlay.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "cleanup/cleanup_coordinator.h"
#include "cleanup/shown_text.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"

namespace orvane {

// The parent must not be null: it is watched for resizes and its area is what the panel is centred
// in.
InspectionOverlay::InspectionOverlay(CleanupCoordinator& coordinator, QWidget* parent)
    : QFrame(parent), coordinator_(coordinator) {
  setObjectName(QStringLiteral("inspectionOverlay"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(30, 30, 30, 30);
  column->setSpacing(14);
  auto* progress = new QProgressBar(this);
  // An empty range makes the bar show activity without a percentage.
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  progress->setFixedWidth(260);
  status_ = makeLabel(QString(), style::Font::headline, this);
  note_ = makeLabel(QString(), style::Font::body, this, Tone::secondary);
  cancel_ = new QPushButton(shownText(texts::cancelInspection), this);
  cancel_->setAutoDefault(false);
  for (QWidget* widget : std::initializer_list<QWidget*>{progress, status_, note_, cancel_})
    column->addWidget(widget, 0, Qt::AlignHCenter);

  connect(cancel_, &QPushButton::clicked, this, [this] { coordinator_.cancelReview(); });
  // One loop works because both signals have the same type; follow takes no arguments, so Qt drops
  // whatever a signal carries.
  for (auto signal : {&CleanupCoordinator::busyChanged, &CleanupCoordinator::executingChanged})
    connect(&coordinator_, signal, this, &InspectionOverlay::follow);
  connect(&coordinator_, &CleanupCoordinator::statusChanged, this, &InspectionOverlay::follow);
  connect(&coordinator_, &CleanupCoordinator::planChanged, this, &InspectionOverlay::follow);
  parent->installEventFilter(this);
  // The coordinator may already be busy, and no signal would tell of that.
  follow();
}

void InspectionOverlay::follow() {
  status_->setText(coordinator_.status());
  note_->setText(shownText(coordinator_.executing() ? texts::keepAppsClosed : texts::checkingDescendants));
  cancel_->setVisible(!coordinator_.executing());
  const bool shown = coordinator_.busy() && !coordinator_.plan();
  setVisible(shown);
  if (shown) {
    // Placed after the texts and the button have changed, since these alter the size; raised so
    // that sibling widgets do not cover it.
    place();
    raise();
  }
}

void InspectionOverlay::place() {
  adjustSize();
  const QSize size = sizeHint();
  const QRect area = parentWidget()->rect();
  // In a 1000 by 700 parent the centre is (499, 349), so a panel of 320 by 200 gets its top-left
  // corner at (339, 249).
  setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

bool InspectionOverlay::eventFilter(QObject* watched, QEvent* event) {
  // A hidden panel is skipped, as follow places it when it next appears. The event is passed on,
  // so the parent still handles its own resize.
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
  return QFrame::eventFilter(watched, event);
}

}  // namespace orvane
