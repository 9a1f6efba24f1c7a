/*
 * Takes file drops and passes their paths on through a signal; it moves nothing itself. The hover
 * flag drives the look: setHover changes it, starts the size animation and asks for a repaint,
 * while drawSymbol and paintEvent read it to choose symbol and tint. Entering with files turns it
 * on; leaving or dropping turns it off.
 */
#include "ui/explore/trash_panel.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "cleanup/shown_text.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/drops.h"
#include "ui/widgets/labels.h"

namespace orvane {
namespace {

constexpr int kSymbol = 44;

}  // namespace

TrashPanel::TrashPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("trashPanel"));
  setFixedWidth(170);
  setAcceptDrops(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(10);
  column->addStretch(1);
  symbol_ = new QLabel(this);
  symbol_->setAlignment(Qt::AlignCenter);
  // The fixed height keeps the texts below still while the symbol grows. It is 52 (44 * 1.2 cut
  // down), enough for the 50 pixels at scale 1.15 and the slight overshoot of OutBack.
  symbol_->setFixedHeight(static_cast<int>(kSymbol * 1.2));
  column->addWidget(symbol_);
  hint_ = makeLabel(texts::dragRowsHere, style::Font::callout, this, Tone::secondary);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setWordWrap(true);
  column->addWidget(hint_);
  lastTrashed_ = makeLabel(QString(), style::Font::caption, this);
  lastTrashed_->setAlignment(Qt::AlignCenter);
  lastTrashed_->setWordWrap(true);
  style::setTextColour(*lastTrashed_, style::green());
  lastTrashed_->hide();
  column->addWidget(lastTrashed_);
  column->addStretch(1);
  QLabel* note = makeLabel(texts::everyMoveReviewed, style::Font::caption2, this, Tone::tertiary);
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  column->addWidget(note);

  grow_ = new QVariantAnimation(this);
  grow_->setDuration(250);
  grow_->setEasingCurve(QEasingCurve::OutBack);
  connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { drawSymbol(value.toDouble()); });
  // No animation runs at the start, so the first symbol is drawn by hand.
  drawSymbol(1.0);
}

void TrashPanel::setLastTrashed(const std::optional<std::string>& text) {
  lastTrashed_->setText(text ? shownText(*text) : QString());
  lastTrashed_->setVisible(text.has_value());
}

void TrashPanel::drawSymbol(double scale) {
  const int side = static_cast<int>(kSymbol * scale);
  const QIcon icon = symbols::icon(hover_ ? symbols::Symbol::trashFull : symbols::Symbol::trash);
  QPixmap pixmap = icon.pixmap(side, side, hover_ ? QIcon::Normal : QIcon::Disabled);
  if (hover_) {
    // The symbol turns red, keeping its own shading.
    QPainter tint(&pixmap);
    // SourceAtop paints only where the symbol already has pixels, so the transparent surroundings
    // stay clear.
    tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    tint.fillRect(pixmap.rect(), style::withAlpha(style::red(), 0.55));
  }
  symbol_->setPixmap(pixmap);
}

void TrashPanel::setHover(bool hover) {
  // Without this check a repeated call would restart the animation.
  if (hover == hover_) return;
  hover_ = hover;
  grow_->stop();
  grow_->setStartValue(hover ? 1.0 : 1.15);
  grow_->setEndValue(hover ? 1.15 : 1.0);
  grow_->start();
  // Shows the new symbol and colour at the starting size; hover_ must already be set, as
  // drawSymbol reads it.
  drawSymbol(hover ? 1.0 : 1.15);
  update();
}

void TrashPanel::dragEnterEvent(QDragEnterEvent* event) {
  if (!carriesFileUris(event->mimeData())) return;
  event->acceptProposedAction();
  setHover(true);
}

void TrashPanel::dragLeaveEvent(QDragLeaveEvent*) { setHover(false); }

void TrashPanel::dropEvent(QDropEvent* event) {
  // No leave event follows a drop, so the highlight is cleared here.
  setHover(false);
  const auto paths = droppedPaths(event->mimeData());
  event->acceptProposedAction();
  if (!paths.empty()) emit dropped(paths);
}

void TrashPanel::paintEvent(QPaintEvent*) {
  if (!hover_) return;
  QPainter painter(this);
  painter.fillRect(rect(), style::withAlpha(style::red(), 0.08));
}

}  // namespace orvane
