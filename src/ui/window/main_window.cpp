#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "buildfiles/build_state.h"
#include "cleanup/cleanup_coordinator.h"
#include "cleanup/shown_text.h"
#include "platform/open_trash.h"
#include "platform/workspace.h"
#include "services/ignore_list.h"
#include "services/access.h"
#include "services/app_state.h"
#include "services/drive_offers.h"
#include "services/settings_store.h"
#include "ui/access/access_card.h"
#include "ui/access/access_sheet.h"
#include "ui/build_files/build_files_view.h"
#include "ui/explore/explore_view.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/quick_clean/quick_clean_view.h"
#include "ui/review/review_sheet.h"
#include "ui/widgets/labels.h"
#include "ui/window/disk_bar.h"
#include "ui/window/inspection_overlay.h"
#include "ui/window/sidebar.h"

namespace orvane {
MainWindow::MainWindow(WindowModels models, QWidget* parent)
    : QMainWindow(parent), models_(models), ignores_(new IgnoreList(models_.settings, this)) {
  setObjectName(QStringLiteral("main"));
  setWindowTitle(shownText(texts::appName));
  setMinimumSize(980, 740);
  // `orvane-cli ignore` may have changed the list while the window was open.
  connect(qApp, &QGuiApplication::applicationStateChanged, ignores_, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) ignores_->refresh();
  });

  QMenu* menu = menuBar()->addMenu(shownText(texts::appName));
  QAction* preferences = menu->addAction(shownText(texts::preferencesItem));
  preferences->setObjectName(QStringLiteral("preferencesAction"));
  preferences->setShortcut(QKeySequence::Preferences);
  connect(preferences, &QAction::triggered, this, &MainWindow::preferencesRequested);
  QAction* quit = menu->addAction(shownText(texts::quitItem));
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &MainWindow::quitRequested);

  movedAction_ = new QAction(symbols::icon(symbols::Symbol::undo), shownText(texts::recentlyMoved), this);
  movedAction_->setToolTip(shownText(texts::recentlyMovedHelp));
  connect(movedAction_, &QAction::triggered, this, &MainWindow::showMovedSheet);
  accessAction_ = new QAction(symbols::icon(symbols::Symbol::lockOpen), shownText(texts::folderAccessTool), this);
  accessAction_->setToolTip(shownText(texts::folderAccessToolHelp));
  connect(accessAction_, &QAction::triggered, this, &MainWindow::showAccessSheet);
  // Also in the menu: the keyboard and screen readers reach the menu bar's menus, never its corner.
  menu->insertActions(preferences, {movedAction_, accessAction_});
  menu->insertSeparator(preferences);
  placeToolButtons();

  auto* central = new QWidget(this);
  auto* centralLayout = new QHBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  row_ = new QWidget(central);
  auto* rowLayout = new QHBoxLayout(row_);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(0);
  sidebar_ = new Sidebar(row_);
  rowLayout->addWidget(sidebar_);
  rowLayout->addWidget(makeLine(QFrame::VLine, row_));
  rowLayout->addWidget(buildDetail(), 1);
  centralLayout->addWidget(row_);
  setCentralWidget(central);
  // Over the row, not inside it: the row is disabled while busy, the overlay's button is not.
  overlay_ = new InspectionOverlay(models_.cleanup, central);

  connect(sidebar_, &Sidebar::tabChosen, this, &MainWindow::setTab);
  connect(sidebar_, &Sidebar::accessRequested, this, &MainWindow::showAccessSheet);
  connect(&models_.cleanup, &CleanupCoordinator::busyChanged, this, &MainWindow::followBusy);
  connect(&models_.cleanup, &CleanupCoordinator::planChanged, this, &MainWindow::followPlan);
  connect(&models_.access, &Access::rootsChanged, this, &MainWindow::scheduleCardUpdate);
  connect(&models_.state, &AppState::drivesChanged, this, &MainWindow::scheduleCardUpdate);

  row_->setEnabled(!models_.cleanup.busy());
  setTab(1);
  updateCard();
  followPlan();
}

void MainWindow::placeToolButtons() {
  const QList<QAction*> actions{movedAction_, accessAction_};
  // A menu bar the desktop draws outside the window has no corner: there they get a toolbar.
  if (menuBar()->isNativeMenuBar()) {
    QToolBar* toolbar = addToolBar(shownText(texts::folderAccessTool));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    toolbar->addActions(actions);
    return;
  }
  // In the menu bar's free corner: a toolbar row of its own would be taken from the list. Out
  // of the detail column, so they still work while a review holds it.
  auto* corner = new QWidget(menuBar());
  corner->setObjectName(QStringLiteral("toolbar"));
  auto* layout = new QHBoxLayout(corner);
  layout->setContentsMargins(0, 0, 6, 0);
  layout->setSpacing(2);
  const int side = corner->style()->pixelMetric(QStyle::PM_SmallIconSize);
  for (QAction* action : actions) {
    auto* button = new QToolButton(corner);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setIconSize({side, side});
    // Like a toolbar's buttons: the window's first focus belongs to its content, and these are
    // reached from the keyboard through the menu.
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
  }
  menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
}

MainWindow::~MainWindow() {
  // A sheet still open goes with its window; it must not cancel on the way out.
  if (sheet_) sheet_->planGone();
}

QWidget* MainWindow::buildDetail() {
  auto* detail = new QWidget(row_);
  auto* column = new QVBoxLayout(detail);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Title and subtitle on one line, baseline to baseline: the height goes to the list.
  auto* header = new QHBoxLayout;
  // Tighter than the sheet's 22: every point of height here is taken from the list.
  header->setContentsMargins(22, 6, 22, 4);
  header->setSpacing(12);
  headerTitle_ = makeLabel(QString(), style::Font::title2, detail);
  headerSubtitle_ = makeLabel(QString(), style::Font::callout, detail, Tone::secondary);
  headerSubtitle_->setWordWrap(true);
  header->addWidget(headerTitle_, 0, Qt::AlignBaseline);
  header->addWidget(headerSubtitle_, 1, Qt::AlignBaseline);
  column->addLayout(header);

  diskBar_ = new DiskBar(
      models_.state, models_.builds, [this] { showTrashAlert(); },
      [this](const std::string& folder) { openTrash(models_.workspace, folder); }, detail);
  auto* barMargin = new QVBoxLayout;
  barMargin->setContentsMargins(20, 0, 20, 6);
  barMargin->addWidget(diskBar_);
  column->addLayout(barMargin);

  card_ = new AccessCard(models_.access, [this] { notNow(); }, detail);
  auto* cardMargin = new QVBoxLayout;
  cardMargin->setContentsMargins(20, 0, 20, 6);
  cardMargin->addWidget(card_);
  column->addLayout(cardMargin);
  column->addWidget(makeLine(QFrame::HLine, detail));

  stack_ = new QStackedWidget(detail);
  quickClean_ = new QuickCleanView(
      models_.state, models_.access, *ignores_, [this] { showTrashAlert(); },
      [this](std::vector<MovedItem> items) { confirmPutBack(std::move(items), true, this); }, stack_);
  stack_->addWidget(quickClean_);
  buildFiles_ = new BuildFilesView(models_, *ignores_, [this] { showTrashAlert(); }, stack_);
  stack_->addWidget(buildFiles_);
  explore_ = new ExploreView(models_, stack_);
  stack_->addWidget(explore_);
  column->addWidget(stack_, 1);
  return detail;
}

void MainWindow::setTab(int tab) {
  // Anything but 0 and 1 shows Explore.
  tab_ = tab == 0 || tab == 1 ? tab : 2;
  sidebar_->setTab(tab_);
  headerTitle_->setText(shownText(texts::tabs[tab_].headerTitle));
  headerSubtitle_->setText(shownText(texts::tabs[tab_].headerSubtitle));
  stack_->setCurrentIndex(tab_);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) models_.state.refresh();
}

void MainWindow::followBusy(bool busy) {
  if (busy) {
    // Disabling the row takes the focus from the control that started the review.
    QWidget* focus = focusWidget();
    reviewOpener_ = focus && row_->isAncestorOf(focus) ? focus : nullptr;
    sheetLeftByKeyboard_ = false;
  }
  row_->setEnabled(!busy);
  if (!busy) returnFocus();
}

void MainWindow::returnFocus() {
  QWidget* opener = reviewOpener_;
  reviewOpener_ = nullptr;
  // A control that went away or can no longer be used (nothing left to review) is not focused.
  if (!opener || !opener->isVisibleTo(this) || !opener->isEnabled()) return;
  opener->setFocus(Qt::OtherFocusReason);
  if (sheetLeftByKeyboard_) {
    // Someone on the keyboard must see where they are: the focus ring, as after Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    opener->update();
  }
}

void MainWindow::followPlan() {
  const auto& plan = models_.cleanup.plan();
  if (sheet_ && (!plan || plan->id != sheet_->planID())) {
    ReviewSheet* old = sheet_;
    sheet_ = nullptr;
    sheetLeftByKeyboard_ = old->leftByKeyboard();
    old->planGone();
    old->deleteLater();
  }
  if (!plan || sheet_) return;
  auto reveal = [this](const std::string& path) { models_.workspace.revealInFileViewer(path); };
  sheet_ = new ReviewSheet(*plan, models_.cleanup, reveal, this);
  connect(sheet_, &QDialog::finished, sheet_, &QObject::deleteLater);
  sheet_->open();
}

void MainWindow::showTrashAlert() {
  if (trashAlert_) return;
  trashAlert_ = new QMessageBox(QMessageBox::Information, shownText(texts::trashAlertTitle),
                                shownText(texts::trashAlertMessage), QMessageBox::NoButton, this);
  trashAlert_->setObjectName(QStringLiteral("trashAlert"));
  trashAlert_->setText(shownText(texts::trashAlertTitle));
  trashAlert_->setInformativeText(shownText(texts::trashAlertMessage));
  QPushButton* show = trashAlert_->addButton(shownText(texts::showTrash), QMessageBox::ActionRole);
  QPushButton* ok = trashAlert_->addButton(shownText(texts::ok), QMessageBox::RejectRole);
  trashAlert_->setEscapeButton(ok);
  trashAlert_->setDefaultButton(ok);
  trashAlert_->setAttribute(Qt::WA_DeleteOnClose);
  connect(show, &QPushButton::clicked, this, [this] { openTrash(models_.workspace); });
  trashAlert_->setWindowModality(Qt::WindowModal);
  trashAlert_->open();
}

void MainWindow::showAccessSheet() {
  if (accessSheet_) {
    accessSheet_->raise();
    return;
  }
  accessSheet_ = new AccessSheet(models_.state, models_.access, *ignores_, this);
  accessSheet_->setAttribute(Qt::WA_DeleteOnClose);
  accessSheet_->open();
}

void MainWindow::showMovedSheet() {
  if (movedSheet_) {
    movedSheet_->raise();
    return;
  }
  movedSheet_ = new MovedSheet(
      models_.state, models_.cleanup,
      [this](MovedItem item) { confirmPutBack({std::move(item)}, false, movedSheet_); }, this);
  movedSheet_->setAttribute(Qt::WA_DeleteOnClose);
  movedSheet_->open();
}

void MainWindow::confirmPutBack(std::vector<MovedItem> items, bool ofLastResult, QWidget* over) {
  if (items.empty() || putBackQuestion_ || models_.cleanup.busy()) return;
  putBackQuestion_ = new QMessageBox(QMessageBox::Question, shownText(texts::putBackConfirm),
                                     shownText(texts::putBackQuestion(items.size())), QMessageBox::NoButton,
                                     over ? over : this);
  putBackQuestion_->setObjectName(QStringLiteral("putBackQuestion"));
  putBackQuestion_->setInformativeText(shownText(texts::putBackExplanation));
  QPushButton* yes = putBackQuestion_->addButton(shownText(texts::putBackConfirm), QMessageBox::AcceptRole);
  QPushButton* no = putBackQuestion_->addButton(shownText(texts::cancel), QMessageBox::RejectRole);
  putBackQuestion_->setEscapeButton(no);
  putBackQuestion_->setDefaultButton(yes);
  putBackQuestion_->setAttribute(Qt::WA_DeleteOnClose);
  // The items as recorded when the question was asked; the coordinator refuses while busy.
  connect(yes, &QPushButton::clicked, this, [this, items = std::move(items), ofLastResult] {
    models_.state.putBack(items, ofLastResult);
  });
  putBackQuestion_->setWindowModality(Qt::WindowModal);
  putBackQuestion_->open();
}

void MainWindow::notNow() {
  const auto stored = models_.settings.readString(kDismissedDrivesKey).value_or("");
  const auto missing = missingDrives(models_.state.drives(), dismissedDrives(stored));
  models_.settings.writeString(kDismissedDrivesKey, withDismissed(stored, missing));
  updateCard();
}

void MainWindow::scheduleCardUpdate() {
  // Grants can change from inside one of the card's own buttons; the card is rebuilt after.
  if (cardUpdateQueued_) return;
  cardUpdateQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    cardUpdateQueued_ = false;
    updateCard();
  });
}

void MainWindow::updateCard() {
  const bool needsHome = models_.access.roots().empty();
  const auto stored = models_.settings.readString(kDismissedDrivesKey).value_or("");
  card_->show(needsHome, missingDrives(models_.state.drives(), dismissedDrives(stored)));
}

}  // namespace orvane
