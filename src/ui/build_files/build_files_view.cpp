/*
 * Shows the build findings and passes the user's choices on to BuildState. Findings go from
 * FindingsModel through FindingsFilter, which searches, filters and orders them, to the list.
 * Clicks, keys and buttons call BuildState, Access or IgnoreList, and the view redraws when their
 * signals reach the update methods. The constructor keeps an order: models, then widgets, then
 * connections, then one call of each update method. Locations appear as chips in a strip that
 * scrolls sideways, and the view's event filter keeps its arrows, drop hint and scrolling in step
 * with its width.
 */
#include "ui/build_files/build_files_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "buildfiles/build_state.h"
#include "cleanup/shown_text.h"
#include "core/locations.h"
#include "platform/workspace.h"
#include "services/access.h"
#include "services/app_state.h"
#include "services/growth_history.h"
#include "services/ignore_list.h"
#include "ui/build_files/finding_delegate.h"
#include "ui/build_files/findings_model.h"
#include "ui/build_files/location_chip.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/disclosure.h"
#include "ui/widgets/drop_zone.h"
#include "ui/widgets/drops.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/row_accessibility.h"
#include "ui/widgets/row_list_view.h"
#include "ui/window/result_banner.h"
#include "ui/window/running_banner.h"

namespace orvane {

// A selection with no measured bytes does not enable the button: three findings of 0 bytes give
// false, one finding of 1 byte gives true.
bool reviewButtonEnabled(bool scanning, bool working, std::size_t selected, std::int64_t selectedBytes) {
  return !scanning && !working && selected > 0 && selectedBytes >= 1;
}

// The build methods store the widgets that the update methods write to, so all of them run before
// the first signal is connected. filter_ also has to exist before buildSearch and buildBottomBar,
// whose handlers use it.
BuildFilesView::BuildFilesView(WindowModels models, IgnoreList& ignores, std::function<void()> onEmpty, QWidget* parent)
    : QWidget(parent), models_(models), ignores_(ignores), onEmpty_(std::move(onEmpty)) {
  setObjectName(QStringLiteral("buildFilesView"));
  setAcceptDrops(true);
  model_ = new FindingsModel(models_.builds, this);
  filter_ = new FindingsFilter(*model_, this);
  filter_->setIgnored(ignores_.findings());
  probe_ = new LocationProbe(models_.volumes, this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  running_ = new RunningBanner(this);
  column->addWidget(running_);
  bannerSlot_ = new QVBoxLayout;
  column->addLayout(bannerSlot_);
  column->addWidget(buildLocations());
  column->addWidget(buildIssues());
  column->addWidget(buildSearch());
  column->addWidget(makeLine(QFrame::HLine, this));

  content_ = new QStackedWidget(this);
  // The empty state is added first and so is page 0, the list page 1. updateContent and
  // showsEmptyState use these numbers.
  content_->addWidget(buildEmptyState());
  auto* listPage = new QWidget(content_);
  // The "no match" line sits on the list's own background.
  style::fillBackground(*listPage, palette().color(QPalette::Base));
  auto* listColumn = new QVBoxLayout(listPage);
  listColumn->setContentsMargins(0, 0, 0, 0);
  listColumn->setSpacing(0);
  noMatch_ = makeLabel(texts::noFilterMatch, style::Font::body, listPage, Tone::secondary);
  noMatch_->setContentsMargins(30, 30, 30, 30);
  noMatch_->setAlignment(Qt::AlignCenter);
  listColumn->addWidget(noMatch_);
  list_ = new RowListView(FindingsModel::IdRole, listPage);
  list_->setObjectName(QStringLiteral("findings"));
  list_->setAccessibleName(shownText(texts::tabs[1].subtitle));
  list_->setModel(filter_);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSpacing(0);  // rows keep their own padding; a gap between them is height lost
  // Rows are as tall as their wrapped explanation at the list's width.
  list_->setUniformItemSizes(false);
  list_->setResizeMode(QListView::Adjust);
  delegate_ = new FindingDelegate(*model_, list_);
  list_->setItemDelegate(delegate_);
  // The delegate that paints a row also says which part lies under a point, so what is drawn and
  // what is clickable cannot drift apart. rowClicked compares its part with the same
  // FindingDelegate values.
  list_->setHitTest([this](const QRect& row, QPoint at, const QModelIndex&) { return int(delegate_->partAt(row, at)); });
  listColumn->addWidget(list_, 1);
  listColumn->addWidget(buildIgnoredLine(listPage));
  content_->addWidget(listPage);
  column->addWidget(content_, 1);
  column->addWidget(makeLine(QFrame::HLine, this));
  column->addWidget(buildBottomBar());

  connect(list_, &RowListView::rowClicked, this, &BuildFilesView::rowClicked);
  connect(list_, &RowListView::rowMenu, this, &BuildFilesView::showMenu);
  // The keyboard and the accessibility action below go through the same toggle as a click, so its
  // checks hold for all three.
  connect(list_, &RowListView::rowKey, this, [this](const QByteArray& id, int key) {
    if (key == Qt::Key_Space || key == Qt::Key_Select) toggle(id);
  });
  makeRowsAccessible(*list_, FindingsModel::IdRole,
                     {.toggle = [this](const QModelIndex& row) { toggle(row.data(FindingsModel::IdRole).toByteArray()); },
                      .press = {},
                      .showMenu = [this](const QModelIndex& row) { list_->requestMenu(row); }});
  BuildState& builds = models_.builds;
  connect(&builds, &BuildState::locationsChanged, this, &BuildFilesView::updateChips);
  connect(&builds, &BuildState::locationsChanged, this, &BuildFilesView::updateContent);
  connect(&builds, &BuildState::findingsChanged, this, &BuildFilesView::updateContent);
  connect(&builds, &BuildState::findingsChanged, this, &BuildFilesView::updateBottom);
  connect(&builds, &BuildState::findingsChanged, this, &BuildFilesView::updateIgnored);
  connect(&ignores_, &IgnoreList::changed, this, [this] {
    // The filter gets the new ignore list first, because the isIgnored check below answers from
    // it.
    filter_->setIgnored(ignores_.findings());
    // An ignored finding is never selected.
    auto selected = models_.builds.selected();
    // Works on a copy and hands it back in one call. An id for which the model has no finding
    // stays in the selection.
    std::erase_if(selected, [this](const Uuid& id) {
      const Finding* finding = model_->finding(idBytes(id));
      return finding && filter_->isIgnored(*finding);
    });
    models_.builds.setSelected(std::move(selected));
    updateIgnored();
  });  connect(&builds, &BuildState::selectedChanged, this, &BuildFilesView::updateBottom);
  connect(&builds, &BuildState::scanningChanged, this, &BuildFilesView::updateBottom);
  connect(&builds, &BuildState::workingChanged, this, &BuildFilesView::updateBottom);
  connect(&builds, &BuildState::statusChanged, this, [this] { status_->setText(models_.builds.status()); });
  connect(&builds, &BuildState::lastScanChanged, this, &BuildFilesView::updateContent);
  connect(&builds, &BuildState::scanIssuesChanged, this, &BuildFilesView::updateIssues);
  connect(&builds, &BuildState::resultChanged, this, &BuildFilesView::updateResult);
  connect(&models_.state, &AppState::runningChanged, this, [this] { running_->setApps(models_.state.running()); });
  connect(&models_.state, &AppState::drivesChanged, this, &BuildFilesView::updateChips);
  connect(probe_, &LocationProbe::probed, this, &BuildFilesView::updateChipFacts);
  connect(&models_.builds, &BuildState::locationGrowthChanged, this, &BuildFilesView::updateChipGrowth);
  // Searching or switching the filter changes the visible rows without a findingsChanged, so the
  // filter's own row signals have to refresh the "no match" line.
  connect(filter_, &QAbstractItemModel::rowsInserted, this, &BuildFilesView::updateContent);
  connect(filter_, &QAbstractItemModel::rowsRemoved, this, &BuildFilesView::updateContent);
  connect(filter_, &QAbstractItemModel::modelReset, this, &BuildFilesView::updateContent);
  connect(filter_, &QAbstractItemModel::layoutChanged, this, &BuildFilesView::updateContent);
  // From here on the present state is read once, since the signals tell only of changes after they
  // were connected.
  running_->setApps(models_.state.running());
  status_->setText(builds.status());
  updateChips();
  updateIssues();
  updateContent();
  updateBottom();
  updateResult();
  updateIgnored();
}

BuildFilesView::~BuildFilesView() = default;

// Sets chipStrip_, chipRow_, dropHint_ and the arrows, which the resize, wheel and chip methods
// use without a null check.
QWidget* BuildFilesView::buildLocations() {
  // Where dropped folders land: it lights up while a drag of them is over the view, also when
  // the hint has no room to say so.
  locations_ = new DropZone(this);
  QWidget* box = locations_;
  // One row: the label, the chips, the buttons; the list below keeps the height.
  auto* top = new QHBoxLayout(box);
  top->setContentsMargins(14, 4, 14, 2);
  top->setSpacing(8);
  QLabel* lookIn = makeLabel(texts::lookIn, style::Font::callout, box);
  lookIn->setFont(style::font(style::Font::callout, font(), QFont::DemiBold));
  top->addWidget(lookIn);
  auto* buttons = new QHBoxLayout;
  addFolder_ = new QPushButton(shownText(texts::addFolder), box);
  reset_ = new QPushButton(shownText(texts::reset), box);
  for (QPushButton* button : {addFolder_, reset_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  connect(addFolder_, &QPushButton::clicked, this, [this] {
    // A cancelled choice gives no value, and then no location is added.
    if (auto chosen = models_.access.choose(homeFolder(), Access::kChooseMessage)) models_.builds.addLocation(*chosen);
  });
  connect(reset_, &QPushButton::clicked, this, [this] { models_.builds.useDefaultLocations(); });

  auto* scroll = new QScrollArea(box);
  chipStrip_ = scroll;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The strip widget fills the viewport when the chips are few, so the stretch at its end keeps
  // them at the left.
  scroll->setWidgetResizable(true);
  auto* strip = new QWidget(scroll);
  chipRow_ = new QHBoxLayout(strip);
  chipRow_->setContentsMargins(0, 0, 0, 0);
  chipRow_->setSpacing(8);
  dropHint_ = makeLabel(texts::dragFoldersHint, style::Font::caption, strip, Tone::secondary);
  chipRow_->addWidget(dropHint_);
  chipRow_->addStretch(1);
  scroll->setWidget(strip);
  // The zone's light shows through the strip.
  scroll->viewport()->setAutoFillBackground(false);
  strip->setAutoFillBackground(false);
  // As tall as a chip; the strip only ever scrolls sideways.
  LocationChip sample("/", nullptr);
  // The height comes from a throwaway chip that is never shown, so the strip has its full height
  // even while it holds no chips.
  scroll->setFixedHeight(sample.sizeHint().height() + 2);
  // Has to come after chipStrip_ is set, whose scroll bar it connects to, and before the event
  // filter is installed, because a resize of the viewport calls updateStripArrows, which uses the
  // arrow buttons.
  QWidget* arrows = buildStripArrows(box);
  // The hint shows only where it can be read whole, which changes with the strip's width; the
  // wheel scrolls the strip sideways.
  scroll->viewport()->installEventFilter(this);
  top->addWidget(scroll, 1);
  top->addWidget(arrows);
  top->addLayout(buttons);
  return box;
}

QWidget* BuildFilesView::buildStripArrows(QWidget* box) {
  // Only while the chips do not all fit, as a tab bar shows its arrows: the strip has no
  // scroll bar, and without them a chip past the edge could not be reached by mouse.
  stripArrows_ = new QWidget(box);
  auto* row = new QHBoxLayout(stripArrows_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QScrollBar* bar = chipStrip_->horizontalScrollBar();
  // The wheel handling in eventFilter counts in this step too: one notch moves three of them, 60
  // pixels.
  bar->setSingleStep(20);
  // false comes first, so the left arrow is added first.
  for (const bool forward : {false, true}) {
    auto* arrow = new QToolButton(stripArrows_);
    arrow->setAutoRaise(true);
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);  // the keyboard reaches each chip's button, which scrolls it into view
    // The style's own arrow, in the text colour of either palette and greyed at the strip's end.
    arrow->setArrowType(forward ? Qt::RightArrow : Qt::LeftArrow);
    const QString name = shownText(forward ? texts::scrollRight : texts::scrollLeft);
    arrow->setAccessibleName(name);
    arrow->setToolTip(name);
    connect(arrow, &QToolButton::clicked, this, [this, bar, forward] {
      // The spans are read at each click, because chips come, go and change width. A chip's x
      // counts from the strip's left edge, as does the scroll bar's value, so the two can be
      // compared directly.
      std::vector<std::pair<int, int>> spans;
      for (LocationChip* chip : chips_) spans.emplace_back(chip->x(), chip->x() + chip->width());
      bar->setValue(chipStripStep(spans, bar->value(), chipStrip_->viewport()->width(), bar->maximum(), forward));
    });
    row->addWidget(arrow);
    (forward ? stripForward_ : stripBack_) = arrow;
  }
  // updateStripArrows reads the hidden flag as its present state, so the arrows start out
  // explicitly hidden.
  stripArrows_->hide();
  connect(bar, &QScrollBar::rangeChanged, this, &BuildFilesView::updateStripArrows);
  connect(bar, &QScrollBar::valueChanged, this, &BuildFilesView::updateStripArrows);
  return stripArrows_;
}

QWidget* BuildFilesView::buildIssues() {
  issuesBox_ = new QWidget(this);
  auto* column = new QVBoxLayout(issuesBox_);
  column->setContentsMargins(12, 1, 6, 4);  // the toggle has no frame: less room on its side
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  issues_ = addWarningLine(*row, issuesBox_);
  row->setSpacing(4);
  issuesDisclosure_ = makeDisclosure(shownText(texts::showIncompleteLocations), issuesBox_);
  // The warning and its toggle fit on one line at the window's smallest width, in the caption
  // size; narrower, the warning wraps and stays whole.
  issues_->setFont(style::font(style::Font::caption, font()));
  QToolButton* toggle = issuesDisclosure_.toggle;
  toggle->setFont(style::font(style::Font::caption, font()));
  // Three quarters of the text height, so a font 16 pixels high gets a 12 pixel arrow.
  const int arrow = QFontMetrics(toggle->font()).height() * 3 / 4;
  toggle->setIconSize({arrow, arrow});
  row->addWidget(toggle, 0, Qt::AlignTop);
  column->addLayout(row);
  column->addWidget(issuesDisclosure_.lines);
  return issuesBox_;
}

QWidget* BuildFilesView::buildSearch() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(16, 0, 16, 4);
  row->setSpacing(12);
  search_ = new QLineEdit(box);
  search_->setPlaceholderText(shownText(texts::searchPlaceholder));
  search_->setClearButtonEnabled(true);
  search_->setAccessibleName(shownText(texts::searchPlaceholder));
  // The clear button Qt adds reads as nothing without a name of its own.
  for (QToolButton* clear : search_->findChildren<QToolButton*>()) clear->setAccessibleName(shownText(texts::clearSearch));
  search_->setAcceptDrops(false);  // dropped folders are locations, not search text
  row->addWidget(search_, 1);
  row->addWidget(makeLabel(texts::show, style::Font::body, box));
  auto* picker = new QWidget(box);
  picker->setFixedWidth(280);
  auto* segments = new QHBoxLayout(picker);
  segments->setContentsMargins(0, 0, 0, 0);
  segments->setSpacing(0);
  segments_ = new QButtonGroup(this);
  segments_->setExclusive(true);
  for (int segment = 0; segment < 3; ++segment) {
    // The segment number is the button's id and is later cast to FindingFilter, so filterWords
    // must keep the order of that enum.
    auto* button = new QPushButton(shownText(texts::filterWords[segment]), picker);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setChecked(segment == 0);
    segments_->addButton(button, segment);
    segments->addWidget(button);
  }
  // The chosen segment in the accent colour, as a segmented control shows it.
  picker->setStyleSheet(QStringLiteral(
      "QPushButton { border: 1px solid palette(mid); padding: 3px 8px; background: palette(button); }"
      "QPushButton:checked { background: palette(highlight); color: palette(highlighted-text); }"));
  row->addWidget(picker);
  row->addWidget(makeLabel(texts::order, style::Font::body, box));
  order_ = new QComboBox(box);
  // The same holds for orderWords and FindingOrder: the position in the combo box is cast to the
  // enum.
  for (std::string_view word : texts::orderWords) order_->addItem(shownText(word));
  row->addWidget(order_);
  // Connected after the items are in, because adding the first item already changes the current
  // index. The filter thus starts from its own defaults and hears only of later changes.
  connect(order_, &QComboBox::currentIndexChanged, this,
          [this](int order) { filter_->setOrder(static_cast<FindingOrder>(order)); });
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { filter_->setSearch(text); });
  connect(segments_, &QButtonGroup::idClicked, this,
          [this](int segment) { filter_->setFilter(static_cast<FindingFilter>(segment)); });
  return box;
}

QWidget* BuildFilesView::buildIgnoredLine(QWidget* page) {
  // Under the list, only while findings are ignored: the bars above have no room to spare.
  ignoredLine_ = new QWidget(page);
  auto* row = new QHBoxLayout(ignoredLine_);
  row->setContentsMargins(16, 2, 16, 2);
  row->addStretch(1);
  ignored_ = makeLabel(QString(), style::Font::caption, ignoredLine_, Tone::secondary);
  showIgnored_ = new QPushButton(shownText(texts::showIgnored), ignoredLine_);
  showIgnored_->setCheckable(true);
  showIgnored_->setAutoDefault(false);
  showIgnored_->setFlat(true);
  showIgnored_->setFont(style::font(style::Font::caption, font()));
  row->addWidget(ignored_);
  row->addWidget(showIgnored_);
  // toggled reports each change of the checked state, however it came about, so the caption and
  // the filter stay in step with the button.
  connect(showIgnored_, &QPushButton::toggled, this, [this](bool show) {
    filter_->setShowIgnored(show);
    showIgnored_->setText(shownText(show ? texts::hideIgnored : texts::showIgnored));
  });
  return ignoredLine_;
}

// Gives null for a number that is not a segment, that is outside 0 to 2.
QPushButton* BuildFilesView::filterButton(int segment) const {
  return qobject_cast<QPushButton*>(segments_->button(segment));
}

QWidget* BuildFilesView::buildEmptyState() {
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setSpacing(12);
  column->addStretch(1);
  auto* icon = new QLabel(page);
  icon->setPixmap(symbols::icon(symbols::Symbol::externalDrive).pixmap(46, 46, QIcon::Disabled));
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  emptyTitle_ = makeLabel(QString(), style::Font::title3, page);
  emptyTitle_->setFont(style::font(style::Font::title3, font(), QFont::DemiBold));
  emptyTitle_->setAlignment(Qt::AlignCenter);
  column->addWidget(emptyTitle_);
  QLabel* text = makeLabel(texts::findBuildFilesText, style::Font::callout, page, Tone::secondary);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFixedWidth(460);
  // A wrapped label's height depends on its width. The minimum is worked out for the same 460
  // pixels as the fixed width, so the two numbers must change together, or lines could be cut off.
  text->setMinimumHeight(text->heightForWidth(460));
  column->addWidget(text, 0, Qt::AlignHCenter);
  find_ = new QPushButton(shownText(texts::findBuildFiles), page);
  find_->setAutoDefault(false);
  find_->setMinimumHeight(34);
  find_->setMinimumWidth(160);
  column->addWidget(find_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  connect(find_, &QPushButton::clicked, this, [this] { models_.builds.scan(); });
  return page;
}

QWidget* BuildFilesView::buildBottomBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  // Less above and below than beside: the height goes to the list.
  row->setContentsMargins(14, 8, 14, 8);
  progress_ = new QWidget(bar);
  auto* progressRow = new QHBoxLayout(progress_);
  progressRow->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new QProgressBar(progress_);
  // A range from 0 to 0 makes the bar show activity without a percentage.
  spinner->setRange(0, 0);
  spinner->setFixedWidth(60);
  spinner->setMaximumHeight(10);
  spinner->setTextVisible(false);
  status_ = makeLabel(QString(), style::Font::body, progress_, Tone::secondary);
  progressRow->addWidget(spinner);
  progressRow->addWidget(status_, 1);
  row->addWidget(progress_);
  // updateBottom never shows this group together with the progress group: while a scan or other
  // work runs, the progress takes its place.
  buttons_ = new QWidget(bar);
  auto* buttonRow = new QHBoxLayout(buttons_);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  selectVisible_ = new QPushButton(shownText(texts::selectVisibleReviewable), buttons_);
  selectNone_ = new QPushButton(shownText(texts::selectNone), buttons_);
  scanAgain_ = new QPushButton(shownText(texts::scanAgain), buttons_);
  unchanged_ = new QPushButton(shownText(texts::selectUnchangedFor), buttons_);
  auto* days = new QMenu(unchanged_);
  for (int count : texts::unchangedDays)
    days->addAction(shownText(texts::dayCount(count)), this, [this, count] {
      // The clock is read when the action is chosen, not when the menu is built, so the count of
      // days stays right in a window left open for long.
      models_.builds.setSelected(filter_->visibleUnchangedFor(count, models_.builds.clock().now()));
    });
  unchanged_->setMenu(days);
  for (QPushButton* button : {selectVisible_, unchanged_, selectNone_, scanAgain_}) {
    button->setAutoDefault(false);
    buttonRow->addWidget(button);
  }
  row->addWidget(buttons_);
  row->addStretch(1);
  review_ = new QPushButton(bar);
  review_->setAutoDefault(false);
  review_->setMinimumWidth(150);
  review_->setMinimumHeight(32);
  row->addWidget(review_);
  // Passes a new set instead of adding to the present one, so what was selected but is now
  // filtered out does not carry over.
  connect(selectVisible_, &QPushButton::clicked, this, [this] { models_.builds.setSelected(filter_->visibleSelectable()); });
  connect(selectNone_, &QPushButton::clicked, this, [this] { models_.builds.setSelected({}); });
  connect(scanAgain_, &QPushButton::clicked, this, [this] { models_.builds.scan(); });
  connect(review_, &QPushButton::clicked, this, [this] { models_.builds.reviewSelected(); });
  return bar;
}

// A part other than the check box and the reveal symbol does nothing here. The finding is looked
// up by id, and an id the model no longer has is passed over.
void BuildFilesView::rowClicked(const QByteArray& id, int part) {
  if (part == FindingDelegate::check) toggle(id);
  if (part == FindingDelegate::reveal)
    if (const Finding* finding = model_->finding(id)) models_.workspace.revealInFileViewer(finding->url);
}

void BuildFilesView::toggle(const QByteArray& id) {
  const Finding* finding = model_->finding(id);
  // Stops rows that cannot be selected and ignored findings, which may still be on show while the
  // user has asked to see the ignored ones.
  if (!finding || !finding->selectable || filter_->isIgnored(*finding)) return;
  auto selected = models_.builds.selected();
  // erase returns 0 when the id was not in the set, and then it is inserted; otherwise it has just
  // been removed. One lookup thus decides both ways.
  if (!selected.erase(finding->id)) selected.insert(finding->id);
  models_.builds.setSelected(std::move(selected));
}

void BuildFilesView::showMenu(const QByteArray& id, const QPoint& globalPos) {
  const Finding* finding = model_->finding(id);
  if (!finding) return;
  delete menu_;
  menu_ = new QMenu(this);
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  // popup returns at once and an action runs later, when a new scan may have replaced the
  // findings. The actions therefore keep a copy of the path and not the pointer.
  const std::string url = finding->url;
  menu_->addAction(shownText(texts::showInFileManager), this, [this, url] { models_.workspace.revealInFileViewer(url); });
  if (filter_->isIgnored(*finding))
    menu_->addAction(shownText(texts::suggestAgain), this, [this, url] { ignores_.takeBack(IgnoredKind::finding, url); });
  else
    menu_->addAction(shownText(texts::dontSuggestAgain), this, [this, url] { ignores_.ignore(IgnoredKind::finding, url); });
  menu_->popup(globalPos);
}

// Reads through the filter, so the ids come in the order on screen and without the rows that are
// filtered out.
std::vector<QByteArray> BuildFilesView::visibleIds() const {
  std::vector<QByteArray> ids;
  for (int row = 0; row < filter_->rowCount(); ++row)
    ids.push_back(filter_->index(row, 0).data(FindingsModel::IdRole).toByteArray());
  return ids;
}

void BuildFilesView::setDropHover(bool hover) {
  dropHover_ = hover;
  style::setTextColour(*dropHint_, hover ? style::accent(palette()) : style::secondary(palette()));
  locations_->setHighlighted(hover);
}

// Forward brings the next chip that is cut off at the right wholly into view; backward goes to the
// start of the nearest chip that begins left of the view. With spans 0-100, 108-208 and 216-316, a
// view of 150 and a maximum of 166, forward from 0 gives 208 - 150 = 58, then 316 - 150 = 166.
// Backward from 166 gives 108, then 0.
int chipStripStep(const std::vector<std::pair<int, int>>& spans, int offset, int viewWidth, int maxOffset,
                  bool forward) {
  // Used when no chip qualifies: the step then goes to the end of the strip in that direction.
  int target = forward ? maxOffset : 0;
  if (forward) {
    for (const auto& [left, right] : spans) {
      if (right <= offset + viewWidth) continue;
      // A chip wider than the strip shows from its start.
      const int wanted = right - left > viewWidth ? left : right - viewWidth;
      // A chip wider than the view keeps its right edge outside even when shown from its start.
      // With 0-300 in a view of 150 at offset 0, the wanted offset is 0 again, and without this
      // line the button would stay stuck there.
      if (wanted <= offset) continue;
      target = wanted;
      break;
    }
  } else {
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
      if (span->first < offset) {
        target = span->first;
        break;
      }
  }
  // clamp needs an upper bound no lower than the lower one, hence the inner max for a negative
  // maximum.
  return std::clamp(target, 0, std::max(maxOffset, 0));
}

void BuildFilesView::updateStripArrows() {
  QScrollBar* bar = chipStrip_->horizontalScrollBar();
  // Judged as if the arrows were away, so that the room they take cannot keep them showing.
  const int arrowsRoom =
      stripArrows_->isHidden() ? 0 : stripArrows_->sizeHint().width() + locations_->layout()->spacing();
  // Say the arrows take 40 pixels and the spacing 8. While they show, a maximum of 30 is not above
  // 48: without them the chips would fit, so they go. A maximum of 58 keeps them, since 10 pixels
  // would still be cut off.
  const bool overflow = bar->maximum() > arrowsRoom;
  // The two are equal just when the present state is wrong. Showing or hiding the arrows resizes
  // the strip, which calls this method again through the event filter, and the comparison ends
  // that loop.
  if (overflow == stripArrows_->isHidden()) stripArrows_->setVisible(overflow);
  stripBack_->setEnabled(bar->value() > bar->minimum());
  stripForward_->setEnabled(bar->value() < bar->maximum());
}

// The spacing counts only when there are chips before the hint. Chips of 200, a spacing of 8 and a
// hint of 100 need 308 pixels: a strip of 308 shows the hint, one of 307 does not.
bool dropHintFits(int chipsWidth, int hintWidth, int spacing, int stripWidth) {
  return (chipsWidth > 0 ? chipsWidth + spacing : 0) + hintWidth <= stripWidth;
}

void BuildFilesView::fitDropHint() {
  int chipsWidth = 0;
  // Adds up size hints and not current widths, because new chips may not have been laid out yet.
  // Two chips of 100 and 120 with a spacing of 8 make 228.
  for (LocationChip* chip : chips_) chipsWidth += (chipsWidth > 0 ? chipRow_->spacing() : 0) + chip->sizeHint().width();
  dropHint_->setVisible(
      dropHintFits(chipsWidth, dropHint_->sizeHint().width(), chipRow_->spacing(), chipStrip_->viewport()->width()));
}

bool BuildFilesView::eventFilter(QObject* watched, QEvent* event) {
  // A resize is noted but not consumed; it goes on to the base class at the end.
  if (watched == chipStrip_->viewport() && event->type() == QEvent::Resize) {
    fitDropHint();
    updateStripArrows();
  }
  if (watched == chipStrip_->viewport() && event->type() == QEvent::Wheel && !stripArrows_->isHidden()) {
    // Either wheel moves the strip sideways: down or right goes on to the later chips.
    const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
    // The axis turned further wins, so a slightly slanted touchpad move does not add both.
    const int turned = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    QScrollBar* bar = chipStrip_->horizontalScrollBar();
    // A full notch is 120, so with a step of 20 it moves 60 pixels; turning down is negative and
    // raises the value. Multiplying before dividing keeps part of a fine turn: 15 gives 7, where
    // 15 / 120 would already be 0.
    bar->setValue(bar->value() - turned * 3 * bar->singleStep() / 120);
    // Consumed here, so the scroll area does not handle the same turn again. While the arrows are
    // hidden the event is passed on.
    return true;
  }
  // A chip reached by the keyboard scrolls wholly into view.
  if (event->type() == QEvent::FocusIn)
    for (LocationChip* chip : chips_)
      if (watched == chip->removeButton()) {
        // Moves no further than needed: a chip at 300-400 in a view of 250 at offset 0 sets the
        // bar to 400 - 250 = 150, and a chip already in full view leaves it alone.
        QScrollBar* bar = chipStrip_->horizontalScrollBar();
        const int view = chipStrip_->viewport()->width();
        if (chip->x() < bar->value())
          bar->setValue(chip->x());
        else if (chip->x() + chip->width() > bar->value() + view)
          bar->setValue(chip->x() + chip->width() - view);
      }
  return QWidget::eventFilter(watched, event);
}

void BuildFilesView::dragEnterEvent(QDragEnterEvent* event) {
  // Without acceptance the view gets no drop for this drag, so dropEvent need not check the kind
  // again.
  if (!carriesFileUris(event->mimeData())) return;
  event->acceptProposedAction();
  setDropHover(true);
}

void BuildFilesView::dragLeaveEvent(QDragLeaveEvent*) { setDropHover(false); }

void BuildFilesView::dropEvent(QDropEvent* event) {
  // A drop is not followed by a leave event, so the highlight has to be cleared here as well.
  setDropHover(false);
  const auto paths = droppedPaths(event->mimeData());
  event->acceptProposedAction();
  for (const auto& path : paths) models_.builds.addLocation(path);
}

void BuildFilesView::updateChips() {
  // Comes before the early return below, because a change of drives also leads here and the facts
  // may need a fresh look although the locations are the same.
  probe_->probe(models_.builds.locations());
  // Chips are rebuilt only when the locations changed: a rebuilt chip loses a click under way.
  std::vector<std::string> shown;
  for (LocationChip* chip : chips_) shown.push_back(chip->location());
  // The comparison includes the order, so the same locations in another order also rebuild the
  // chips.
  if (shown == models_.builds.locations()) return;
  // Later: the chip whose remove button started this is still inside its click.
  for (LocationChip* chip : chips_) {
    chip->hide();
    chip->deleteLater();
  }
  // The old chips are hidden and waiting for deletion; from here on the width sums and arrow steps
  // must not count them.
  chips_.clear();
  int at = 0;
  for (const auto& location : models_.builds.locations()) {
    auto* chip = new LocationChip(location, dropHint_->parentWidget());
    chip->setFacts(probe_->facts(location));
    chip->setGrowth(changeText(models_.builds.previousMeasurement(location), models_.builds.locationTotal(location)));
    connect(chip, &LocationChip::removeRequested, this,
            [this](const std::string& removed) { models_.builds.removeLocation(removed); });
    // Lets eventFilter see when this button gets the focus and scroll the chip into view.
    chip->removeButton()->installEventFilter(this);
    // Counting from 0 puts the new chips in location order before the old hidden ones, the hint
    // and the stretch.
    chipRow_->insertWidget(at++, chip);
    chip->show();  // a layout would only show it on a later turn of the event loop
    chips_.push_back(chip);
  }
  fitDropHint();
}

void BuildFilesView::updateChipGrowth() {
  for (LocationChip* chip : chips_)
    chip->setGrowth(
        changeText(models_.builds.previousMeasurement(chip->location()), models_.builds.locationTotal(chip->location())));
  // The growth text changes a chip's width, and with it the room left for the hint.
  fitDropHint();
}

void BuildFilesView::updateChipFacts() {
  for (LocationChip* chip : chips_) chip->setFacts(probe_->facts(chip->location()));
  fitDropHint();  // a chip is as wide as its facts
}

void BuildFilesView::updateIssues() {
  const auto& issues = models_.builds.scanIssues();
  // Hidden with no issues, so the text set for a count of 0 is not seen.
  issuesBox_->setVisible(!issues.empty());
  issues_->setText(shownText(texts::searchIncomplete(issues.size())));
  QStringList lines;
  for (const auto& issue : issues) lines << shownText(issue);
  setDisclosureLines(issuesDisclosure_, lines);
}

bool BuildFilesView::showsEmptyState() const { return content_->currentIndex() == 0; }

void BuildFilesView::updateContent() {
  const bool empty = models_.builds.findings().empty();
  content_->setCurrentIndex(empty ? 0 : 1);
  // Tells a scan that found nothing from no scan so far; both show the same page.
  emptyTitle_->setText(shownText(models_.builds.lastScan() ? texts::noBuildFolders : texts::startWithProject));
  find_->setEnabled(!models_.builds.locations().empty());
  // Shown only when there are findings but the search or filter lets none through. With no
  // findings at all, the empty page speaks instead.
  noMatch_->setVisible(!empty && filter_->rowCount() == 0);
}

void BuildFilesView::updateBottom() {
  const BuildState& builds = models_.builds;
  const bool busy = builds.scanning() || builds.working();
  progress_->setVisible(busy);
  // Hidden also when there are no findings, since the empty page has its own button to start a
  // scan.
  buttons_->setVisible(!busy && !builds.findings().empty());
  review_->setText(shownText(texts::reviewNSelected(builds.selected().size())));
  review_->setEnabled(
      reviewButtonEnabled(builds.scanning(), builds.working(), builds.selected().size(), builds.selectedBytes()));
  find_->setEnabled(!builds.locations().empty());
}

void BuildFilesView::updateIgnored() {
  const std::size_t count = filter_->ignoredCount();
  ignored_->setText(shownText(texts::ignoredCount(count)));
  ignored_->setVisible(count > 0);
  ignoredLine_->setVisible(count > 0);
}

void BuildFilesView::updateResult() {
  // A new banner per result, so its skipped list starts collapsed.
  delete result_;
  // With no new result the pointer must read null, or the next call would delete the same banner
  // again.
  result_ = nullptr;
  if (const auto& result = models_.builds.result()) {
    result_ = new ResultBanner(*result, onEmpty_, this);
    bannerSlot_->addWidget(result_);
  }
}

}  // namespace orvane
