/*
 * Builds the dialog that lists moved items and passes a row's put back request to the caller's
 * callback. It changes nothing itself: AppState holds the list, and its signals refill the model
 * and show the outcome of a put back. While the coordinator is busy the list is disabled, so no
 * new request can start from it.
 */
#include "ui/moved/moved_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "cleanup/cleanup_coordinator.h"
#include "cleanup/put_back.h"
#include "cleanup/shown_text.h"
#include "services/app_state.h"
#include "ui/look/ui_texts.h"
#include "ui/moved/moved_delegate.h"
#include "ui/moved/moved_model.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/path_text.h"
#include "ui/window/result_banner.h"

namespace orvane {

MovedSheet::MovedSheet(AppState& state, CleanupCoordinator& coordinator, std::function<void(MovedItem)> putBack,
                       QWidget* parent)
    : QDialog(parent), state_(state), model_(new MovedModel(this)) {
  setObjectName(QStringLiteral("movedSheet"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(shownText(texts::recentlyMoved));
  setFixedSize(620, 500);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  column->addWidget(makeLabel(texts::recentlyMoved, style::Font::title2, this));
  QLabel* explanation = makeLabel(texts::recentlyMovedText, style::Font::body, this, Tone::secondary);
  explanation->setWordWrap(true);
  column->addWidget(explanation);

  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("movedList"));
  list_->setModel(model_);
  list_->setItemDelegate(new MovedDelegate(*list_, [this, putBack = std::move(putBack)](const QByteArray& key) {
    // Only an item still listed; a reload may have taken it away since the row was drawn.
    if (auto item = model_->item(key); item && putBack) putBack(*item);
  }));
  // Lets the view take one row's size for the rest, which holds only while the delegate gives rows
  // the same height.
  list_->setUniformItemSizes(true);
  // Rows take the list's width and elide their paths; they never scroll sideways.
  list_->setResizeMode(QListView::Adjust);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows are not selected, but the view still has a current row, which is what the keyboard acts
  // on.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setAccessibleName(shownText(texts::recentlyMoved));
  column->addWidget(list_, 1);
  empty_ = makeLabel(QString(), style::Font::body, this, Tone::secondary);
  empty_->setWordWrap(true);
  column->addWidget(empty_);

  outcome_ = makeLabel(QString(), style::Font::callout, this);
  outcome_->setFont(style::font(style::Font::callout, font(), QFont::DemiBold));
  outcome_->setWordWrap(true);
  outcome_->hide();
  column->addWidget(outcome_);
  refused_ = makeLabel(QString(), style::Font::callout, this);
  style::setTextColour(*refused_, style::orange());
  refused_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  refusedArea_ = new ScrolledLabel(refused_, ResultBanner::kNoteLines, this);
  refusedArea_->hide();
  column->addWidget(refusedArea_);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  done_ = new QPushButton(shownText(texts::done), this);
  // Return presses this button, so it closes the sheet.
  done_->setDefault(true);
  bottom->addWidget(done_);
  column->addLayout(bottom);

  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  // Connected before loadMoved() below, so the news is not missed even if it comes during that
  // call.
  connect(&state_, &AppState::movedChanged, this, &MovedSheet::showItems);
  connect(&state_, &AppState::putBackFinished, this, &MovedSheet::showOutcome);
  // No put back beside a review, a cleanup or another put back.
  connect(&coordinator, &CleanupCoordinator::busyChanged, list_, [this](bool busy) { list_->setEnabled(!busy); });
  // busyChanged tells only of later changes; a sheet opened during a cleanup has to ask for the
  // state as it is now.
  list_->setEnabled(!coordinator.busy());
  // Shows what the state already holds, so the sheet is filled before the new reading arrives.
  showItems();
  state_.loadMoved();
}

void MovedSheet::showItems() {
  model_->setItems(state_.movedLoaded() ? state_.moved() : std::vector<MovedItem>{});
  // Empty counts only once the list has been read. Until then the view stays visible without rows,
  // and the sheet does not claim that there is nothing to put back.
  const bool empty = state_.movedLoaded() && state_.moved().empty();
  list_->setVisible(!empty);
  // An issue with reading the list takes the place of the usual sentence, but is seen only when no
  // items are listed.
  empty_->setText(state_.movedIssue() ? displayedPath(*state_.movedIssue()) : shownText(sentences::nothingToPutBack));
  empty_->setVisible(empty);
}

void MovedSheet::showOutcome(const PutBackResult& result) {
  outcome_->setText(shownText(sentences::putBackSummary(result)));
  outcome_->show();
  refused_->setText(putBackNotes(result));
  // With nothing refused the notes are empty and their area goes, including notes left from an
  // earlier put back.
  refusedArea_->setVisible(!refused_->text().isEmpty());
  // The area's wanted height may differ with the new notes, so the layout is told to ask for it
  // again.
  refusedArea_->updateGeometry();
}

}  // namespace orvane
