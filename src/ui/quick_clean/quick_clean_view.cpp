/*
 * Builds a page of category rows and keeps it in step with a shared AppState. The selection lives
 * in the state, not here: a ticked box copies the selected set, edits the copy and writes it back,
 * and the selectedChanged handler then refreshes the boxes, the count and the buttons. The signals
 * of the state, the ignore list and the access object lead to small update methods that reread
 * what they show. The constructor makes the rows and connections first, then runs these updates
 * once so the page starts from the current state.
 */
#include "ui/quick_clean/quick_clean_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "cleanup/shown_text.h"
#include "quickclean/target_catalogue.h"
#include "services/access.h"
#include "services/app_state.h"
#include "services/growth_history.h"
#include "services/ignore_list.h"
#include "ui/look/ui_texts.h"
#include "ui/quick_clean/category_row.h"
#include "ui/quick_clean/system_row.h"
#include "ui/widgets/labels.h"
#include "ui/window/result_banner.h"
#include "ui/window/running_banner.h"

namespace orvane {
QuickCleanView::QuickCleanView(AppState& state, Access& access, IgnoreList& ignores, std::function<void()> onEmpty,
                               std::function<void(std::vector<MovedItem>)> onPutBack, QWidget* parent)
    : QWidget(parent), state_(state), ignores_(ignores), onEmpty_(std::move(onEmpty)), onPutBack_(std::move(onPutBack)) {
  setObjectName(QStringLiteral("quickCleanView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  running_ = new RunningBanner(this);
  column->addWidget(running_);
  bannerSlot_ = new QVBoxLayout;
  column->addLayout(bannerSlot_);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget(scroll);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(20, 14, 20, 14);
  rows->setSpacing(0);
  QLabel* header = makeLabel(texts::chooseCategory, style::Font::callout, list, Tone::secondary);
  header->setWordWrap(true);
  rows->addWidget(header);

  otherToggle_ = new QToolButton(list);
  otherToggle_->setText(shownText(texts::otherStorage));
  otherToggle_->setCheckable(true);
  otherToggle_->setChecked(false);
  otherToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  otherToggle_->setArrowType(Qt::RightArrow);
  otherToggle_->setAutoRaise(true);
  otherGroup_ = new QWidget(list);
  auto* otherRows = new QVBoxLayout(otherGroup_);
  otherRows->setContentsMargins(0, 0, 0, 0);
  otherRows->setSpacing(0);

  // rows_ and separators_ grow together, one entry each per category, so index k means the same
  // category in both. An owner-managed row has no line and pushes nullptr to keep them aligned;
  // updateHidden relies on this.
  for (const Target& target : TargetCatalogue::all()) {
    auto* row = new CategoryRow(target, list);
    rows_.push_back(row);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a point in the row's own coordinates, while the menu opens at a screen
    // position, hence mapToGlobal.
    connect(row, &QWidget::customContextMenuRequested, this,
            [this, row](const QPoint& at) { showMenu(row->id(), row->mapToGlobal(at)); });
    if (isOwnerManaged(target.id)) {
      otherRows->addWidget(row);
      separators_.push_back(nullptr);
    } else {
      separators_.push_back(makeLine(QFrame::HLine, list));
      rows->addWidget(separators_.back());
      rows->addWidget(row);
    }
    // Works on a copy of the selected set. As it is keyed by id, ticking an id already in it or
    // unticking an absent one leaves it unchanged.
    connect(row, &CategoryRow::toggled, this, [this](const std::string& id, bool on) {
      auto selected = state_.selected();
      if (on) {
        selected.insert(id);
      } else {
        selected.erase(id);
      }
      state_.setSelected(std::move(selected));
    });
  }
  // The toggle and its group were created before the loop so that owner-managed rows had a layout
  // to go into, but they join the page only here, below the bulk rows.
  rows->addSpacing(12);
  rows->addWidget(otherToggle_, 0, Qt::AlignLeft);
  rows->addWidget(otherGroup_);

  systemGroup_ = new QWidget(list);
  auto* system = new QVBoxLayout(systemGroup_);
  system->setContentsMargins(0, 12, 0, 0);
  system->setSpacing(0);
  QLabel* systemTitle = makeLabel(texts::systemStorage, style::Font::headline, systemGroup_);
  QLabel* systemNote = makeLabel(texts::systemStorageNote, style::Font::caption, systemGroup_, Tone::secondary);
  systemNote->setWordWrap(true);
  system->addWidget(systemTitle);
  system->addSpacing(3);
  system->addWidget(systemNote);
  systemList_ = new QVBoxLayout;
  systemList_->setSpacing(0);
  system->addLayout(systemList_);
  rows->addWidget(systemGroup_);
  rows->addStretch(1);
  // The toggled handler runs only on a change, so the closed state that matches the unchecked
  // toggle has to be set by hand.
  otherGroup_->setVisible(false);
  connect(otherToggle_, &QToolButton::toggled, this, [this](bool open) {
    otherToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    otherGroup_->setVisible(open);
  });
  scroll->setWidget(list);
  column->addWidget(scroll, 1);
  column->addWidget(makeLine(QFrame::HLine, this));

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(18, 18, 18, 18);
  auto* counts = new QVBoxLayout;
  counts->setSpacing(3);
  count_ = makeLabel(QString(), style::Font::headline, this);
  counts->addWidget(count_);
  counts->addWidget(makeLabel(texts::nothingMovesUntil, style::Font::caption, this, Tone::secondary));
  bar->addLayout(counts);
  bar->addStretch(1);
  clear_ = new QPushButton(shownText(texts::clearSelection), this);
  review_ = new QPushButton(shownText(texts::reviewSelectedItems), this);
  review_->setMinimumHeight(32);
  for (QPushButton* button : {clear_, review_}) button->setAutoDefault(false);
  bar->addWidget(clear_);
  bar->addWidget(review_);
  column->addLayout(bar);

  connect(clear_, &QPushButton::clicked, this, [this] { state_.setSelected({}); });
  connect(review_, &QPushButton::clicked, this, [this] { state_.reviewQuickClean(); });
  connect(&state_, &AppState::selectedChanged, this, &QuickCleanView::updateSelection);
  // Sizes, issues and earlier measurements share one handler because a row's growth text needs
  // both its present size and its previous one.
  connect(&state_, &AppState::targetSizesChanged, this, &QuickCleanView::updateSizes);
  connect(&state_, &AppState::targetIssuesChanged, this, &QuickCleanView::updateSizes);
  connect(&state_, &AppState::previousMeasurementsChanged, this, &QuickCleanView::updateSizes);
  connect(&state_, &AppState::hiddenTargetsChanged, this, &QuickCleanView::updateHidden);
  connect(&ignores_, &IgnoreList::changed, this, &QuickCleanView::updateHidden);
  connect(&state_, &AppState::runningChanged, this, [this] { running_->setApps(state_.running()); });
  connect(&state_, &AppState::lastResultChanged, this, &QuickCleanView::updateResult);
  connect(&state_, &AppState::systemStorageChanged, this, &QuickCleanView::updateSystem);
  connect(&access, &Access::rootsChanged, this, &QuickCleanView::updateTickable);
  // Signals report only later changes, so each part is filled once here. This comes after the
  // connections: if updateHidden drops an ignored category from the selection, the selectedChanged
  // handler is already in place to refresh the count and buttons.
  running_->setApps(state_.running());
  updateSelection();
  updateSizes();
  updateTickable();
  updateHidden();
  updateResult();
  updateSystem();
}

// Searches all rows, including those hidden at the moment. Returns null for an id that has no row,
// so callers must check.
CategoryRow* QuickCleanView::row(const std::string& id) const {
  for (CategoryRow* row : rows_)
    if (row->id() == id) return row;
  return nullptr;
}

// With an empty selection both buttons are disabled, so a click here cannot start a review of
// nothing.
void QuickCleanView::updateSelection() {
  const auto& selected = state_.selected();
  for (CategoryRow* row : rows_) row->setChecked(selected.contains(row->id()));
  count_->setText(shownText(texts::categoriesSelected(selected.size())));
  clear_->setEnabled(!selected.empty());
  review_->setEnabled(!selected.empty());
}

// A category missing from the size map gets no size at all, which differs from a measured size of
// 0. A missing issue clears the one shown before.
void QuickCleanView::updateSizes() {
  const auto& sizes = state_.targetSizes();
  const auto& issues = state_.targetIssues();
  for (CategoryRow* row : rows_) {
    const auto size = sizes.find(row->id());
    row->setSize(size == sizes.end() ? std::nullopt : std::optional(size->second));
    const auto issue = issues.find(row->id());
    row->setIssue(issue == issues.end() ? std::nullopt : std::optional(issue->second));
    // Growth needs a present size to compare with. Without one the text is empty, which hides the
    // label. The earlier measurement is looked up under categoryGrowthKey, not under the bare id.
    row->setGrowth(size == sizes.end() ? std::string()
                                       : changeText(state_.previousMeasurement(categoryGrowthKey(row->id())), size->second));
  }
}

// The result of find is dereferenced without a check. This holds because each row was built from
// an entry of TargetCatalogue::all(), so the catalogue must go on finding those ids.
void QuickCleanView::updateTickable() {
  for (CategoryRow* row : rows_) row->setTickable(categoryTickable(*TargetCatalogue::find(row->id())));
}

void QuickCleanView::showMenu(const std::string& id, const QPoint& globalPos) {
  // The menu deletes itself on close and the QPointer then turns null, so this deletes only a menu
  // that still exists; deleting null does nothing.
  delete menu_;
  menu_ = new QMenu(this);
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  // popup returns at once and the choice comes later, so the action holds its own copy of the id.
  menu_->addAction(shownText(texts::dontSuggestAgain), this, [this, id] { ignores_.ignore(IgnoredKind::category, id); });
  menu_->popup(globalPos);
}

void QuickCleanView::updateHidden() {
  const auto& hidden = state_.hiddenTargets();
  const auto& ignored = ignores_.categories();
  auto selected = state_.selected();
  // Writes the selection back only if something was removed. With a and b selected and b ignored,
  // erase_if returns 1 and the set with only a is stored; with nothing ignored it returns 0 and
  // the state is left alone.
  if (std::erase_if(selected, [&ignored](const std::string& id) { return ignored.contains(id); }) > 0)
    state_.setSelected(std::move(selected));
  bool anyOther = false;
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    const bool shown = !hidden.contains(rows_[k]->id()) && !ignored.contains(rows_[k]->id());
    rows_[k]->setHidden(!shown);
    // A null separator marks an owner-managed row, and only such rows count towards anyOther. Bulk
    // rows hide their line along with themselves.
    if (separators_[k]) separators_[k]->setHidden(!shown);
    else anyOther = anyOther || shown;
  }
  // The group's toggle only where the group has a row to show.
  otherToggle_->setHidden(!anyOther);
}

void QuickCleanView::updateResult() {
  // A new banner per result (and per put back of it), so "Why were n skipped?" starts
  // collapsed each time.
  delete result_;
  // Without a result no new banner is made, so the pointer must be cleared or resultBanner() would
  // return a deleted widget.
  result_ = nullptr;
  if (const auto& result = state_.lastResult()) {
    result_ = new ResultBanner(*result, onEmpty_, this);
    // The handler reads the state when clicked instead of holding a reference to this result,
    // which may have been replaced or cleared by then. An empty onPutBack_ is skipped, since
    // calling an empty std::function throws.
    result_->addPutBack(state_.lastPutBack(), [this] {
      if (state_.lastResult() && onPutBack_) onPutBack_(state_.lastResult()->movedItems);
    });
    bannerSlot_->addWidget(result_);
  }
}

void QuickCleanView::updateSystem() {
  // Each row is made anew: a row's parts (command, issue, copy button) depend on what was read.
  for (SystemRow* row : systemRows_) delete row;
  // Deleting a row takes it out of its parent and layout, but not out of this vector, which would
  // otherwise keep dangling pointers.
  systemRows_.clear();
  for (const SystemStorageRow& measured : state_.systemStorage()) {
    auto* row = new SystemRow(measured, systemGroup_);
    systemList_->addWidget(row);
    systemRows_.push_back(row);
  }
  // Hides the heading and note too, since they are children of the same group.
  systemGroup_->setHidden(systemRows_.empty());
}

}  // namespace orvane
