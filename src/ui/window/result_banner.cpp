/*
 * Turns a finished cleanup's TrashResult into one row: an icon, a column of texts and a column of
 * buttons. The constructor builds both columns and keeps a copy of the result, because the caption
 * of the skipped button and a later addPutBack() still read it. addPutBack() adds to those same
 * columns, so what an earlier put back came to stands below the cleanup's own texts. shownTexts()
 * walks the text column from top to bottom, which makes the order of insertion the order it
 * reports.
 */
#include "ui/window/result_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cleanup/execution.h"
#include "cleanup/shown_text.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/path_text.h"

namespace orvane {

ResultBanner::ResultBanner(const TrashResult& result, std::function<void()> onEmpty, QWidget* parent)
    : QFrame(parent), result_(result) {
  style::fillBackground(*this, style::withAlpha(style::green(), 0.08));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(10);
  auto* icon = new QLabel(this);
  // The icon follows the font: a line height of 16 gives 25.6, cut to 25 pixels.
  const int side = static_cast<int>(fontMetrics().height() * 1.6);
  icon->setPixmap(symbols::icon(symbols::Symbol::trashFull).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  row->addWidget(icon);

  column_ = new QVBoxLayout;
  column_->setSpacing(4);
  QLabel* summary = makeLabel(summaryText(result), style::Font::callout, this);
  summary->setFont(style::font(style::Font::callout, font(), QFont::DemiBold));
  summary->setWordWrap(true);
  column_->addWidget(summary);
  if (result.moved >= 1) {
    QLabel* note = makeLabel(texts::movedToTrashNote, style::Font::caption, this, Tone::secondary);
    note->setWordWrap(true);
    column_->addWidget(note);
  }
  for (const auto& warning : result.warnings) {
    QLabel* label = makeLabel(warning, style::Font::callout, this);
    style::setTextColour(*label, style::orange());
    label->setWordWrap(true);
    column_->addWidget(label);
  }
  // The button and the list are made together or not at all, so setShowSkipped() needs to test
  // only the button.
  if (!result.skipped.empty()) {
    skippedButton_ = new QPushButton(this);
    skippedButton_->setFlat(true);
    skippedButton_->setCursor(Qt::PointingHandCursor);
    style::setFont(*skippedButton_, style::Font::caption);
    style::setTextColour(*skippedButton_, style::accent(palette()));
    skippedButton_->setStyleSheet(QStringLiteral("text-align: left; padding: 0;"));
    connect(skippedButton_, &QPushButton::clicked, this, [this] { setShowSkipped(!showSkipped_); });
    column_->addWidget(skippedButton_, 0, Qt::AlignLeft);
    QStringList lines;
    // The list stops at kSkippedShown, but the button's caption gets the full count: with 55
    // skipped items it is told 55 while 40 lines are listed.
    for (std::size_t i = 0; i < result.skipped.size() && i < kSkippedShown; ++i)
      lines << shownText(texts::skippedLine(displayedPath(result.skipped[i].path).toStdString(), displayedReason(result.skipped[i].reason).toStdString()));
    skippedList_ = makeLabel(lines.join(QLatin1Char('\n')), style::Font::caption2, this, Tone::secondary);
    skippedList_->setWordWrap(true);
    skippedList_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column_->addWidget(skippedList_);
    // Has to come after the list exists, since it hides the list as well as giving the button its
    // first caption.
    setShowSkipped(false);
  }
  row->addLayout(column_, 1);

  buttons_ = new QVBoxLayout;
  buttons_->setSpacing(6);
  emptyButton_ = new QPushButton(shownText(texts::howDoIEmptyIt), this);
  connect(emptyButton_, &QPushButton::clicked, this, [onEmpty = std::move(onEmpty)] {
    if (onEmpty) onEmpty();
  });
  buttons_->addWidget(emptyButton_);
  buttons_->addStretch(1);
  row->addLayout(buttons_);
}

void ResultBanner::addPutBack(const std::optional<PutBackResult>& outcome, std::function<void()> onPutBack) {
  if (outcome) {
    QLabel* summary = makeLabel(sentences::putBackSummary(*outcome), style::Font::callout, this);
    summary->setFont(style::font(style::Font::callout, font(), QFont::DemiBold));
    summary->setWordWrap(true);
    column_->addWidget(summary);
    if (const QString notes = putBackNotes(*outcome); !notes.isEmpty()) {
      QLabel* refused = makeLabel(notes, style::Font::callout, this);
      style::setTextColour(*refused, style::orange());
      refused->setTextInteractionFlags(Qt::TextSelectableByMouse);
      // A long set of notes scrolls within kNoteLines lines instead of stretching the banner.
      column_->addWidget(new ScrolledLabel(refused, kNoteLines, this));
    }
  }
  // The outcome above is shown even when nothing is left to put back; only the button depends on
  // moved items and a callback.
  if (result_.movedItems.empty() || !onPutBack) return;
  putBackButton_ = new QPushButton(shownText(texts::putBackButton), this);
  putBackButton_->setAutoDefault(false);
  connect(putBackButton_, &QPushButton::clicked, this, [onPutBack = std::move(onPutBack)] { onPutBack(); });
  // Index 1 is between the Trash button and the stretch, which keeps both buttons together at the
  // top.
  buttons_->insertWidget(1, putBackButton_);
}

void ResultBanner::setShowSkipped(bool show) {
  showSkipped_ = show;
  if (!skippedButton_) return;
  skippedButton_->setText(show ? shownText(texts::hideSkipped) : shownText(texts::whySkipped(result_.skipped.size())));
  skippedList_->setVisible(show);
}

QStringList ResultBanner::shownTexts() const {
  QStringList shown;
  for (int i = 0; i < column_->count(); ++i) {
    QWidget* widget = column_->itemAt(i)->widget();
    // A collapsed skipped list is still in the layout but hidden, so its lines are left out until
    // it is opened.
    if (!widget || widget->isHidden()) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) shown << label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) shown << button->text();
    if (auto* scrolled = qobject_cast<ScrolledLabel*>(widget)) shown << scrolled->label()->text();
  }
  return shown;
}

QString putBackNotes(const PutBackResult& result) {
  QStringList lines;
  for (const auto& warning : result.warnings) lines << displayedPath(warning);
  // Only refusals count towards the limit: 2 warnings and 50 refusals give 42 entries.
  for (std::size_t i = 0; i < result.refused.size() && i < ResultBanner::kSkippedShown; ++i)
    lines << displayedPath(result.refused[i].reason);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace orvane
