/*
 * Connects the Explore tab to the app state in both directions. Clicks, keys, menu actions and
 * drops call into the state, and the state's change signals make the update methods read it again
 * and refresh the widgets; the view keeps no copy of the listing. An empty folder stack shows the
 * start page, any other the browser page. Rows are passed around as path bytes and looked up in
 * the model when an action runs, so an entry that has gone is ignored. Both pages must be built
 * before the first refresh, which writes to their widgets.
 */
#include "ui/explore/explore_view.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "cleanup/execution.h"
#include "cleanup/shown_text.h"
#include "core/byte_text.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/workspace.h"
#include "services/access.h"
#include "services/app_state.h"
#include "ui/explore/entries_model.h"
#include "ui/explore/entry_delegate.h"
#include "ui/explore/trash_panel.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/disclosure.h"
#include "ui/widgets/drops.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_accessibility.h"
#include "ui/widgets/row_list_view.h"

namespace orvane {
namespace {

std::string developerFolder() { return homeFolder() + "/Library/Developer"; }

}  // namespace

// Gives one title per folder in stack order, which updateStack relies on to pair titles[i] with
// stack[i]. Both sides of the comparison go through pathText, so the home folder is matched in one
// form.
std::vector<QString> crumbTitles(const std::vector<std::string>& stack) {
  std::vector<QString> titles;
  const std::string home = pathText(homeFolder());
  for (const auto& folder : stack)
    titles.push_back(pathText(folder) == home ? shownText(texts::home) : displayedName(folder));
  return titles;
}

ExploreStart::ExploreStart(QWidget* parent) : QWidget(parent) {}

// Called by ExploreView's drag handlers, because the whole view takes the drop and not this
// widget.
void ExploreStart::setHover(bool hover) {
  hover_ = hover;
  update();
}

void ExploreStart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(hover_ ? style::accent(palette()) : style::withAlpha(style::secondary(palette()), 0.4), 2);
  pen.setDashPattern({4, 4});  // 8 points on, 8 off, in units of the pen's width
  painter.setPen(pen);
  // The 2 pixel stroke is centred on the outline, so an inset of 21 makes it cover the pixels from
  // 20 to 22 inside the edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(21, 21, -21, -21), 14, 14);
}

ExploreView::ExploreView(WindowModels models, QWidget* parent) : QWidget(parent), models_(models) {
  setObjectName(QStringLiteral("exploreView"));
  setAcceptDrops(true);
  // Needed before buildBrowser, which hands the model to the list and the delegate.
  model_ = new EntriesModel(models_.state, this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  pages_ = new QStackedWidget(this);
  // The order fixes the page numbers: 0 is the start page and 1 the browser. showsStart and
  // updateStack depend on it.
  pages_->addWidget(buildStart());
  pages_->addWidget(buildBrowser());
  row->addWidget(pages_, 1);
  row->addWidget(makeLine(QFrame::VLine, this));
  trash_ = new TrashPanel(this);
  row->addWidget(trash_);

  connect(trash_, &TrashPanel::dropped, this, [this](const std::vector<std::string>& paths) {
    models_.state.reviewExplore(paths);
  });
  AppState& state = models_.state;
  connect(&state, &AppState::stackChanged, this, &ExploreView::updateStack);
  // The label depends on both the entries and the scanning flag, so either change refreshes it.
  connect(&state, &AppState::entriesChanged, this, &ExploreView::updateTotal);
  connect(&state, &AppState::scanningChanged, this, &ExploreView::updateTotal);
  connect(&state, &AppState::scanIssueChanged, this, &ExploreView::updateIssue);
  connect(&state, &AppState::lastResultChanged, this, &ExploreView::updateResult);
  connect(&state, &AppState::lastTrashedChanged, this, [this] { trash_->setLastTrashed(models_.state.lastTrashed()); });
  // The signals report only later changes, so what the state already holds is shown once here.
  // updateStack refreshes the total as well.
  trash_->setLastTrashed(state.lastTrashed());
  updateStack();
  updateIssue();
  updateResult();
}

QWidget* ExploreView::buildStart() {
  start_ = new ExploreStart(this);
  auto* column = new QVBoxLayout(start_);
  column->setContentsMargins(40, 40, 40, 40);
  column->setSpacing(16);
  column->addStretch(1);
  auto* icon = new QLabel(start_);
  icon->setPixmap(symbols::icon(symbols::Symbol::folder).pixmap(52, 52, QIcon::Disabled));
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  QLabel* title = makeLabel(texts::dragAnyFolder, style::Font::title2, start_);
  title->setFont(style::font(style::Font::title2, font(), QFont::DemiBold));
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  QLabel* text = makeLabel(texts::exploreStartText, style::Font::body, start_, Tone::secondary);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  scanHome_ = new QPushButton(shownText(texts::scanHome), start_);
  scanXcode_ = new QPushButton(shownText(texts::scanXcode), start_);
  choose_ = new QPushButton(shownText(texts::choose), start_);
  for (QPushButton* button : {scanHome_, scanXcode_, choose_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  scanHome_->setDefault(true);  // drawn as the prominent one
  buttons->addStretch(1);
  column->addLayout(buttons);
  column->addStretch(1);

  connect(scanHome_, &QPushButton::clicked, this, [this] {
    if (homeGranted()) models_.state.open(homeFolder());
  });
  connect(scanXcode_, &QPushButton::clicked, this, [this] {
    if (homeGranted()) models_.state.open(developerFolder());
  });
  connect(choose_, &QPushButton::clicked, this, [this] {
    // Without a chosen folder nothing is opened and the start page stays.
    if (auto chosen = models_.access.choose(homeFolder(), Access::kChooseMessage)) models_.state.open(*chosen);
  });
  return start_;
}

// Asks for access only when the home folder is not yet granted, then checks the grants again
// instead of relying on the request. If access is still missing the result is false and the scan
// buttons do nothing.
bool ExploreView::homeGranted() {
  if (!GrantedPaths::shared().contains(homeFolder())) models_.access.requestHome();
  return GrantedPaths::shared().contains(homeFolder());
}

QWidget* ExploreView::buildBrowser() {
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(12, 8, 12, 8);
  bar->setSpacing(4);
  house_ = new QToolButton(page);
  house_->setAutoRaise(true);
  house_->setIcon(symbols::icon(symbols::Symbol::home));
  house_->setAccessibleName(shownText(texts::home));
  connect(house_, &QToolButton::clicked, this, [this] { models_.state.close(); });
  bar->addWidget(house_);
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  // With both scroll bars off and the height fixed to that of the home button, the crumbs stay a
  // single strip, and a deep path scrolls inside it instead of widening the window.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  auto* strip = new QWidget(scroll);
  crumbRow_ = new QHBoxLayout(strip);
  crumbRow_->setContentsMargins(0, 0, 0, 0);
  crumbRow_->setSpacing(4);
  // This stretch stays the last item and keeps the crumbs to the left; updateStack inserts its
  // widgets before it.
  crumbRow_->addStretch(1);
  scroll->setWidget(strip);
  scroll->setFixedHeight(house_->sizeHint().height());
  bar->addWidget(scroll, 1);
  spinner_ = new QProgressBar(page);
  // An empty range turns the bar into a busy indicator, since no progress figure is available
  // here.
  spinner_->setRange(0, 0);
  spinner_->setFixedWidth(50);
  spinner_->setMaximumHeight(8);
  spinner_->setTextVisible(false);
  bar->addWidget(spinner_);
  total_ = makeLabel(QString(), style::Font::caption, page);
  bar->addWidget(total_);
  column->addLayout(bar);

  issueRow_ = new QWidget(page);
  auto* issueLayout = new QHBoxLayout(issueRow_);
  issueLayout->setContentsMargins(12, 0, 12, 6);
  issue_ = addWarningLine(*issueLayout, issueRow_);
  column->addWidget(issueRow_);

  resultBox_ = new QWidget(page);
  auto* resultColumn = new QVBoxLayout(resultBox_);
  resultColumn->setContentsMargins(12, 12, 12, 12);
  resultColumn->setSpacing(6);
  result_ = makeLabel(QString(), style::Font::callout, resultBox_);
  result_->setWordWrap(true);
  resultColumn->addWidget(result_);
  blocked_ = makeDisclosure(shownText(texts::blockedItems), resultBox_);
  resultColumn->addWidget(blocked_.toggle, 0, Qt::AlignLeft);
  resultColumn->addWidget(blocked_.lines);
  column->addWidget(resultBox_);
  column->addWidget(makeLine(QFrame::HLine, page));

  list_ = new RowListView(EntriesModel::IdRole, page);
  list_->setObjectName(QStringLiteral("entries"));
  list_->setAccessibleName(shownText(texts::tabs[2].headerTitle));
  list_->setModel(model_);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSpacing(1);
  // setItemDelegate does not take ownership; the delegate is freed through its parent, the list.
  delegate_ = new EntryDelegate(*model_, list_);
  list_->setItemDelegate(delegate_);
  // The delegate that paints the button also decides which part was hit. The number returned here
  // comes back as the part in rowClicked.
  list_->setHitTest([this](const QRect& row, QPoint at, const QModelIndex&) { return int(delegate_->partAt(row, at)); });
  list_->setPayload([this](const QByteArray& id) -> QMimeData* {
    // The entry may have left the listing by the time a drag starts; a null payload then stands
    // for nothing to drag.
    const Entry* entry = model_->entry(id);
    return entry ? uriListPayload({entry->url}) : nullptr;
  });
  connect(list_, &RowListView::rowClicked, this, [this](const QByteArray& id, int part) {
    if (part == EntryDelegate::review) review(id);
    else enter(id);
  });
  connect(list_, &RowListView::rowKey, this, [this](const QByteArray& id, int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) enter(id);
  });
  connect(list_, &RowListView::rowMenu, this, &ExploreView::showMenu);
  // Assistive tools get the same actions as the mouse: a press enters the row and the menu request
  // opens its context menu. Rows have nothing to toggle.
  makeRowsAccessible(*list_, EntriesModel::IdRole,
                     {.toggle = {},
                      .press = [this](const QModelIndex& row) { enter(row.data(EntriesModel::IdRole).toByteArray()); },
                      .showMenu = [this](const QModelIndex& row) { list_->requestMenu(row); }});
  column->addWidget(list_, 1);
  return page;
}

// Clicks, the Return and Enter keys and accessibility presses all end here, so the check for
// enterable folders sits here too. Files and packages are ignored without a message.
void ExploreView::enter(const QByteArray& id) {
  const Entry* entry = model_->entry(id);
  if (!entry || !enterable(*entry)) return;
  const Entry chosen = *entry;  // entering replaces the entries
  models_.state.enter(chosen);
}

// Repeats the check that greys out the button, because a click on a disabled-looking button still
// arrives here. The single path takes the same route as a drop on the Trash panel.
void ExploreView::review(const QByteArray& id) {
  const Entry* entry = model_->entry(id);
  if (!entry || !reviewable(*entry)) return;
  models_.state.reviewExplore({entry->url});
}

void ExploreView::showMenu(const QByteArray& id, const QPoint& globalPos) {
  const Entry* entry = model_->entry(id);
  if (!entry) return;
  // At most one menu exists. It deletes itself on closing, which clears the QPointer, so this
  // deletes either a menu still open or null, which does nothing.
  delete menu_;
  menu_ = new QMenu(this);
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  // The actions run later, when a new listing may have replaced the entry, so they capture a copy
  // of the path and not the pointer.
  const std::string url = entry->url;
  menu_->addAction(shownText(texts::showInFileManager), this,
                   [this, url] { models_.workspace.revealInFileViewer(url); });
  QAction* reviewAction = menu_->addAction(shownText(texts::reviewMoveToTrash), this,
                                           [this, url] { models_.state.reviewExplore({url}); });
  reviewAction->setEnabled(reviewable(*entry));
  // Returns at once, unlike exec(), so the state can go on publishing while the menu is open.
  menu_->popup(globalPos);
}

bool ExploreView::showsStart() const { return pages_->currentIndex() == 0; }

// The folder is looked for at each showing, so the button appears or goes when the folder was
// created or removed in between.
void ExploreView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only where that folder exists; most Linux homes have none.
  scanXcode_->setVisible(existence(developerFolder()).isDirectory);
}

void ExploreView::dragEnterEvent(QDragEnterEvent* event) {
  // A drag left unaccepted here brings no later drop, so text or other data without file URIs
  // neither highlights the page nor opens anything.
  if (!carriesFileUris(event->mimeData())) return;
  event->acceptProposedAction();
  start_->setHover(true);
}

void ExploreView::dragLeaveEvent(QDragLeaveEvent*) { start_->setHover(false); }

void ExploreView::dropEvent(QDropEvent* event) {
  // A drop is not followed by a leave event, so the highlight has to be cleared here, before any
  // early return.
  start_->setHover(false);
  event->acceptProposedAction();
  const auto folder = folderToOpen(droppedPaths(event->mimeData()));
  if (!folder) return;
  // A folder already granted is opened directly; otherwise access must first be added, and if that
  // fails the current folder stays.
  if (GrantedPaths::shared().contains(*folder) || models_.access.add(*folder)) models_.state.open(*folder);
}

// Rebuilds the breadcrumb from nothing at each stack change, with a chevron before each crumb but
// the first. Three folders give five widgets: crumbs at 0, 2 and 4, chevrons at 1 and 3.
void ExploreView::updateStack() {
  const auto& stack = models_.state.stack();
  pages_->setCurrentIndex(stack.empty() ? 0 : 1);
  for (QWidget* part : crumbParts_) delete part;
  crumbParts_.clear();
  // These pointers refer to widgets also held in crumbParts_, which owns the clean-up, so they are
  // only dropped.
  crumbs_.clear();
  const auto titles = crumbTitles(stack);
  QWidget* strip = crumbRow_->parentWidget();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // The count of widgets placed so far is also the next free position before the trailing
    // stretch.
    const int at = static_cast<int>(crumbParts_.size());
    if (i >= 1) {
      auto* chevron = new QLabel(strip);
      const int side = QFontMetrics(style::font(style::Font::caption, font())).height();
      chevron->setPixmap(symbols::icon(symbols::Symbol::chevron).pixmap(side, side, QIcon::Disabled));
      crumbRow_->insertWidget(at, chevron);
      crumbParts_.push_back(chevron);
    }
    auto* crumb = new QToolButton(strip);
    crumb->setAutoRaise(true);
    crumb->setText(titles[i]);
    crumb->setToolTip(displayedPath(stack[i]));
    // The last crumb is the current folder and is drawn bolder.
    crumb->setFont(style::font(style::Font::body, font(), i + 1 == titles.size() ? QFont::DemiBold : QFont::Normal));
    // The index is captured by value and names a level of the stack; it stays meaningful because
    // the crumbs are rebuilt whenever the stack changes.
    connect(crumb, &QToolButton::clicked, this, [this, i] { models_.state.navigate(i); });
    crumbRow_->insertWidget(static_cast<int>(crumbParts_.size()), crumb);
    crumbParts_.push_back(crumb);
    crumbs_.push_back(crumb);
  }
  updateTotal();
}

void ExploreView::updateTotal() {
  const bool scanning = models_.state.scanning();
  spinner_->setVisible(scanning);
  // Unknown sizes count as 0 in the sum, so a total shown during the scan would be too low; a
  // measuring text stands in until it ends.
  total_->setText(scanning ? shownText(texts::measuring)
                           : shownText(texts::totalHere(byteText(totalSize(models_.state.sizedEntries().listed())))));
}

void ExploreView::updateIssue() {
  const auto& issue = models_.state.scanIssue();
  // The text is cleared as well as the row hidden, so an old issue does not linger in the label.
  issue_->setText(issue ? shownText(*issue) : QString());
  issueRow_->setVisible(issue.has_value());
}

void ExploreView::updateResult() {
  const auto& result = models_.state.lastResult();
  resultBox_->setVisible(result.has_value());
  // Each new result starts with its list of blocked items folded, whatever the user had opened
  // before.
  blocked_.toggle->setChecked(false);
  // Everything below dereferences the result, so this return has to come first; the box is already
  // hidden by then.
  if (!result) return;
  result_->setText(shownText(summaryText(*result)));
  blocked_.toggle->setVisible(!result->skipped.empty());
  QStringList lines;
  for (const auto& skipped : result->skipped)
    lines << shownText(texts::blockedLine(displayedPath(skipped.path).toStdString(), displayedReason(skipped.reason).toStdString()));
  setDisclosureLines(blocked_, lines);
}

}  // namespace orvane
