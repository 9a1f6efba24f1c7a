/*
 * Builds the window-modal sheet in which one cleanup plan is confirmed or cancelled. Changes to
 * the model's selection and to the acknowledgement box both lead to updateBottom(), which
 * refreshes the selection text and the Move button. move(), reject() and planGone() share
 * finished_: whichever runs first sets it, so the coordinator gets at most one answer from a
 * sheet, however the closing calls nest.
 */
#include "ui/review/review_sheet.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "cleanup/cleanup_coordinator.h"
#include "cleanup/review_sentences.h"
#include "cleanup/shown_text.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/review/review_delegate.h"
#include "ui/review/review_model.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/row_accessibility.h"
#include "ui/widgets/row_check_box.h"

namespace orvane {

// The coordinator is held by reference and must outlive the sheet. Of the plan only the id is kept
// here; the rows live in the model, and the counts line is written once.
ReviewSheet::ReviewSheet(const CleanupPlan& plan, CleanupCoordinator& coordinator,
                         std::function<void(const std::string&)> reveal, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      coordinator_(coordinator),
      planID_(plan.id),
      model_(new ReviewModel(plan, this)) {
  setObjectName(QStringLiteral("reviewSheet"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(shownText(sentences::reviewTitle));
  setFixedSize(720, 660);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(18);

  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  auto* icon = new QLabel(this);
  icon->setPixmap(symbols::icon(symbols::Symbol::checklist).pixmap(40, 40));
  icon->setAlignment(Qt::AlignTop);
  header->addWidget(icon);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(5);
  titles->addWidget(makeLabel(sentences::reviewTitle, style::Font::title2, this));
  counts_ = makeLabel(sentences::reviewCounts(plan.items.size(), plan.blocked.size()), style::Font::body, this,
                      Tone::secondary);
  titles->addWidget(counts_);
  header->addLayout(titles, 1);
  column->addLayout(header);

  QLabel* warning = makeLabel(sentences::reviewWarning, style::Font::callout, this);
  warning->setWordWrap(true);
  column->addWidget(warning);

  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("reviewList"));
  list_->setModel(model_);
  list_->setItemDelegate(new ReviewDelegate(*list_, std::move(reveal)));
  list_->setResizeMode(QListView::Adjust);
  // Rows wrap their text, so each height is measured; a thousand at once would hold the
  // window for tens of milliseconds, so they are laid out a batch per turn of the loop.
  list_->setLayoutMode(QListView::Batched);
  // With 1000 rows that makes 16 passes: 15 of 64 and a last one of 40.
  list_->setBatchSize(64);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // What is included is a row's check state, not a view selection, so highlighting rows would only
  // suggest a second meaning.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  // A double click or F2 on a row's text opens it as read-only text to select and copy.
  list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  list_->setMinimumHeight(220);
  list_->setAccessibleName(shownText(sentences::reviewItemsSection));
  makeRowsAccessible(*list_, ReviewModel::KeyRole, {.toggle = [this](const QModelIndex& row) {
                       // The present state is read from the model at each toggle, so nothing here
                       // can get out of step with it. A row without a check state reads as 0,
                       // which is Qt::Unchecked, so Checked is asked for and the model decides.
                       const bool on = row.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                       model_->setData(row, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                     },
                     .press = {},
                     .showMenu = {}});
  column->addWidget(list_, 1);

  acknowledgement_ = new OutlinedCheckBox(this);
  // A check box cannot wrap its text; the label beside it does, and clicking it ticks the box.
  auto* ackRow = new QHBoxLayout;
  QLabel* ackText = makeLabel(sentences::reviewAcknowledgement, style::Font::body, this);
  ackText->setWordWrap(true);
  ackText->setBuddy(acknowledgement_);
  // The box has no text of its own, so assistive tools need the sentence as its name.
  acknowledgement_->setAccessibleName(ackText->text());
  ackRow->addWidget(acknowledgement_, 0, Qt::AlignTop);
  ackRow->addWidget(ackText, 1);
  column->addLayout(ackRow);
  // Clicking the sentence ticks the box, as a check box's own label would.
  ackText->installEventFilter(this);
  acknowledgementText_ = ackText;
  connect(acknowledgement_, &QCheckBox::toggled, this, &ReviewSheet::updateBottom);

  QLabel* note = makeLabel(sentences::reviewNote, style::Font::caption, this, Tone::secondary);
  note->setWordWrap(true);
  column->addWidget(note);

  auto* bottom = new QHBoxLayout;
  selection_ = makeLabel(QString(), style::Font::callout, this, Tone::secondary);
  cancel_ = new QPushButton(shownText(texts::cancel), this);
  move_ = new QPushButton(this);
  // Return must never move anything: neither button is the default.
  for (QPushButton* button : {cancel_, move_}) {
    // Qt makes push buttons in a dialog auto-default, which lets Return press them; clearing only
    // the default flag would not stop that.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  QPalette red = move_->palette();
  red.setColor(QPalette::Button, style::red());
  red.setColor(QPalette::ButtonText, Qt::white);
  move_->setPalette(red);
  bottom->addWidget(selection_);
  bottom->addStretch(1);
  bottom->addWidget(cancel_);
  bottom->addWidget(move_);
  column->addLayout(bottom);

  connect(cancel_, &QPushButton::clicked, this, &ReviewSheet::reject);
  connect(move_, &QPushButton::clicked, this, &ReviewSheet::move);
  connect(model_, &ReviewModel::selectionChanged, this, &ReviewSheet::updateBottom);
  // Each call places the second widget after the first, so the chain must be built in this order;
  // Tab then reaches Move last.
  setTabOrder(list_, acknowledgement_);
  setTabOrder(acknowledgement_, cancel_);
  setTabOrder(cancel_, move_);
  // Move and the selection line were created without text, and Move is still enabled until this
  // first call.
  updateBottom();
}

// Move needs both conditions: with 3 items included and the box unticked the text counts 3 but the
// button stays disabled, and leaving out the last item disables it again even with the box ticked.
void ReviewSheet::updateBottom() {
  const auto count = model_->selected().size();
  selection_->setText(shownText(sentences::reviewSelection(count, model_->selectedBytes())));
  move_->setText(shownText(texts::moveToTrash(count)));
  move_->setEnabled(acknowledgement_->isChecked() && count > 0);
}

void ReviewSheet::move() {
  if (finished_ || !acknowledgement_->isChecked() || model_->selected().empty()) return;
  // Set before confirming, because the call can lead back into planGone() or reject() before it
  // returns, and reject() would otherwise cancel the plan being confirmed.
  finished_ = true;
  move_->setEnabled(false);
  coordinator_.confirmPlan(model_->selected());
  // Confirming drops the coordinator's plan, which closes this sheet through planGone().
}

// Cancel, Escape and closing the window all arrive here, the last two through QDialog. The flag is
// set before cancelReview() so that a nested call cannot cancel again; while a cleanup is
// executing the sheet just closes.
void ReviewSheet::reject() {
  if (!finished_) {
    finished_ = true;
    if (!coordinator_.executing()) coordinator_.cancelReview();
  }
  QDialog::reject();
}

void ReviewSheet::keyPressEvent(QKeyEvent* event) {
  // Noted before the base class sees the key, since it rejects the dialog on Escape and whoever
  // reacts to that may already ask leftByKeyboard().
  if (event->matches(QKeySequence::Cancel)) escaped_ = true;
  QDialog::keyPressEvent(event);
}

bool ReviewSheet::leftByKeyboard() const { return escaped_ || testAttribute(Qt::WA_KeyboardFocusChange); }

bool ReviewSheet::eventFilter(QObject* watched, QEvent* event) {
  // toggle() emits toggled, so updateBottom() follows just as after a click on the box itself. The
  // event still goes on to the base class.
  if (watched == acknowledgementText_ && event->type() == QEvent::MouseButtonRelease) acknowledgement_->toggle();
  return QDialog::eventFilter(watched, event);
}

// With the flag set first, a later move() returns at its guard and a later reject() closes without
// cancelling.
void ReviewSheet::planGone() {
  finished_ = true;
  QDialog::reject();
}

}  // namespace orvane
