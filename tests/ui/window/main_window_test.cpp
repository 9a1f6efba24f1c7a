/*
 * Works the main window with simulated clicks and keys and checks its tabs, menus, disk bar,
 * category rows and busy overlay. Tests prepare files and folder access on the fixture before
 * openWindow() when the window should find them there. Later changes reach it through
 * refreshDrives() or the window's own buttons. Some results arrive from background work, so tests
 * drain events or wait for a condition before they read them. The growth history and the Trash lie
 * at the paths the program itself uses, and the tests that fill them remove them again.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "quickclean/target_catalogue.h"
#include "services/drives.h"
#include "services/growth_history.h"
#include "services/growth_store.h"
#include "support/build_fixtures.h"
#include "support/ui_fixture.h"
#include "ui/quick_clean/category_row.h"
#include "ui/quick_clean/quick_clean_view.h"
#include "ui/window/disk_bar.h"
#include "ui/window/drive_gauge.h"
#include "ui/window/inspection_overlay.h"
#include "ui/window/sidebar.h"
#include "ui/window/trash_line.h"

namespace orvane {
namespace {

using test::drainEvents;
using test::waitUntil;

class MainWindowTest : public ::testing::Test {
 protected:
  // Google Test makes a new object for each test, so the window, its tab and its busy state do not
  // carry over.
  test::UiFixture fixture{"window"};
};

TEST_F(MainWindowTest, OpensOnProjectFilesWithTheTabsInSidebarOrder) {
  MainWindow& window = fixture.openWindow();
  EXPECT_EQ(window.tab(), 1);
  EXPECT_TRUE(window.sidebar()->tabButton(1)->isChecked());
  QTest::mouseClick(window.sidebar()->tabButton(0), Qt::LeftButton);
  EXPECT_EQ(window.tab(), 0);
  EXPECT_FALSE(window.sidebar()->tabButton(1)->isChecked());
  // The keyboard takes the same path as the mouse: Space on the focused button has to switch the
  // tab.
  window.sidebar()->tabButton(2)->setFocus();
  QTest::keyClick(window.sidebar()->tabButton(2), Qt::Key_Space);
  EXPECT_EQ(window.tab(), 2);
  window.setTab(7);
  EXPECT_EQ(window.tab(), 2) << "anything else shows Explore";
  // Tab numbers are identities, not positions: from top to bottom the sidebar shows 1, 0, 2.
  const auto y = [&](int tab) { return window.sidebar()->tabButton(tab)->y(); };
  EXPECT_LT(y(1), y(0));
  EXPECT_LT(y(0), y(2));
}

// The accessibility bus and the keyboard reach the menu bar's menus but not its corner: the
// corner's tools are in the menu too, and never hold the keyboard.
TEST_F(MainWindowTest, CornerToolsAreInTheMenuAndTakeNoFocus) {
  MainWindow& window = fixture.openWindow();
  const QList<QAction*> menus = window.menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  // Both tools are looked for in the first menu of the bar; moving them to another menu would fail
  // here.
  const QList<QAction*> items = menus.front()->menu()->actions();
  EXPECT_TRUE(items.contains(window.accessAction()));
  EXPECT_TRUE(items.contains(window.movedAction()));
  QWidget* cornerWidget = window.menuBar()->cornerWidget(Qt::TopRightCorner);
  ASSERT_NE(cornerWidget, nullptr);
  const auto corner = cornerWidget->findChildren<QToolButton*>();
  EXPECT_EQ(corner.size(), 2);
  for (QToolButton* button : corner) EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->text().toStdString();
}

TEST_F(MainWindowTest, TheDiskBarShowsEveryDriveAndTheScanStatus) {
  MainWindow& window = fixture.openWindow();
  const auto gauges = window.diskBar()->gauges();
  ASSERT_EQ(gauges.size(), 2u);
  EXPECT_EQ(gauges[0]->freeText(), "200 GB free");
  EXPECT_EQ(gauges[1]->drive().url, test::kBackupDrive);
  EXPECT_EQ(gauges[1]->totalText(), "of 1 TB");
  // The rest of the label depends on the time of the check, so only its beginning is compared.
  EXPECT_TRUE(window.diskBar()->checkedLabel()->text().startsWith(QString::fromUtf8("\u00B7 checked ")));
}

TEST_F(MainWindowTest, ADriveAndTheCategoryRowsTellWhatChangedSinceADayAgo) {
  const WallTime twoDaysAgo = fixture.clock.now() - std::chrono::hours(48);
  GrowthHistory history;
  // 300 GB now less 298.8 GB then gives the "+1.2 GB" expected below.
  history[driveGrowthKey(computerDrive({}).url)] = {{twoDaysAgo, 298'800'000'000}};  // 300 GB in use now
  // Every category is said to have held 3 GB, more than the fixture's folders hold, so each
  // measured one must show a decrease.
  for (const Target& target : TargetCatalogue::all()) history[categoryGrowthKey(target.id)] = {{twoDaysAgo, 3'000'000'000}};
  // The history has to be on disk before the window opens, at the path where the program's own
  // store looks for it.
  ASSERT_TRUE(writeAtomically(GrowthStore().file(), historyText(history)));
  fixture.access.add(homeFolder());  // so the categories have sizes
  MainWindow& window = fixture.openWindow();
  fixture.refreshDrives();
  // The date's wording is taken from growthText() itself and not written out, so the test holds on
  // whatever day the clock gives. The 1 MB is only there to get a text and is cut off.
  std::string since = growthText({1'000'000, twoDaysAgo});
  since = since.substr(since.find(" since "));  // " since 3 Dec"
  const auto labels = window.diskBar()->growthLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_TRUE(labels[0]->isVisible());
  EXPECT_EQ(labels[0]->text().toStdString(), "+1.2 GB" + since);
  EXPECT_FALSE(labels[1]->isVisible()) << "nothing kept for the backup drive";

  // Category sizes are measured in the background; the rows are read only once more than one
  // earlier measurement is there to compare with.
  ASSERT_TRUE(waitUntil([&] { return fixture.state->previousMeasurements().size() > 1; }));
  drainEvents();
  int shown = 0;
  for (CategoryRow* row : window.quickClean()->rows()) {
    const std::int64_t size = fixture.state->targetSizes().at(row->id());
    // A negative size means there is no complete figure, and so no growth to show. isVisibleTo()
    // leaves the row's parents out of account, so the answer does not depend on which tab is open.
    EXPECT_EQ(row->growthLabel()->isVisibleTo(row), size >= 0) << row->id();
    if (size < 0) continue;
    ++shown;
    EXPECT_TRUE(row->growthLabel()->text().startsWith(QString::fromUtf8("\u2212"))) << row->id();
    EXPECT_TRUE(row->growthLabel()->text().endsWith(QString::fromStdString(since))) << row->id();
  }
  // Without this the test would pass with every size unknown, as the loop would then have compared
  // no text.
  EXPECT_GT(shown, 0);
  // The file lies at the program's usual path, so a later test could otherwise read this history.
  std::filesystem::remove(GrowthStore().file());
}

TEST_F(MainWindowTest, ADriveWhoseTrashHoldsSomethingSaysSoAndOpensThatTrash) {
  // A freedesktop Trash keeps the items in "files" and their records in "info". "old.iso" gets no
  // record here, so the line has to come from the contents of "files".
  const std::string files = appendComponent(homeTrashFolder(), "files");
  std::filesystem::create_directories(files);
  std::filesystem::create_directories(appendComponent(homeTrashFolder(), "info"));
  ASSERT_TRUE(writeAtomically(appendComponent(files, "old.iso"), std::string(50'000, 'x')));
  MainWindow& window = fixture.openWindow();
  const auto lines = window.diskBar()->trashLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0]->isVisible());
  EXPECT_TRUE(lines[0]->text().endsWith(" in the Trash")) << lines[0]->text().toStdString();
  EXPECT_EQ(lines[0]->accessibleName(), lines[0]->text());
  EXPECT_FALSE(lines[1]->isVisible()) << "the backup drive's folder is not there: the home Trash is not its Trash";

  // With the desktop refusing the trash address, the click must go on to open the Trash folder
  // itself; both attempts are recorded.
  fixture.workspace.urlSucceeds = false;
  fixture.workspace.openSucceeds = true;
  QTest::mouseClick(lines[0], Qt::LeftButton);
  EXPECT_EQ(fixture.workspace.urls, std::vector<std::string>{"trash:///"});
  EXPECT_EQ(fixture.workspace.opened, std::vector<std::string>{homeTrashFolder()});

  // Emptied elsewhere: the line goes with the next check.
  std::filesystem::remove_all(homeTrashFolder());
  // Removing the folder tells the window nothing by itself; the line is brought up to date by this
  // refresh.
  fixture.refreshDrives();
  EXPECT_FALSE(window.diskBar()->trashLines()[0]->isVisible());
}

TEST_F(MainWindowTest, WhileBusyOnlyTheOverlayAndFolderAccessReact) {
  MainWindow& window = fixture.openWindow();
  // The work stays unfinished until the promise is fulfilled at the end of the test, which keeps
  // the window busy for all the checks between.
  std::promise<void> release = fixture.holdBusy();
  drainEvents();
  EXPECT_FALSE(window.contentRow()->isEnabled());
  EXPECT_TRUE(window.overlay()->isVisible());
  EXPECT_EQ(window.overlay()->statusLabel()->text(), QString::fromUtf8("Inspecting every selected path\u2026"));
  EXPECT_EQ(window.overlay()->noteLabel()->text(), "Checking descendants, recent activity and file identity.");

  // A click on a tab button of the disabled row changes nothing.
  QTest::mouseClick(window.sidebar()->tabButton(0), Qt::LeftButton);
  EXPECT_EQ(window.tab(), 1);
  // The menu bar is not part of the disabled content row, so folder access still opens its sheet
  // during the work.
  window.accessAction()->trigger();
  EXPECT_NE(window.accessSheet(), nullptr);
  window.accessSheet()->doneButton()->click();
  // Cancelling has to free the window at once, although the held work has not ended yet.
  QTest::mouseClick(window.overlay()->cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(fixture.coordinator.busy());
  EXPECT_TRUE(window.contentRow()->isEnabled());
  EXPECT_FALSE(window.overlay()->isVisible());
  // Lets the held work end, now that the window has been seen to come free without it.
  release.set_value();
}

TEST_F(MainWindowTest, CheckAgainDuringABuildScanRefreshesWithoutASecondScan) {
  const std::string project = test::javaScriptProject(fixture.tree, "site", 3'000'000);
  const std::string vanishing = fixture.tree.folder("vanishing");
  fixture.startModels();
  fixture.builds->addLocation(fixture.tree.root());
  fixture.builds->addLocation(vanishing);
  // The folder was there when it was added as a location and is gone before the scan below. The
  // project in the other location must still be found.
  ASSERT_TRUE(std::filesystem::remove(vanishing));
  MainWindow& window = fixture.openWindow();
  drainEvents();
  // Work started by adding the locations or opening the window has to end first, and its events
  // have to be delivered, or they would be mixed up with the scan under test.
  fixture.builds->waitForWork();
  drainEvents();

  fixture.builds->scan();
  ASSERT_TRUE(fixture.builds->scanning());
  // Kept for comparison: a new round of measuring gets a new id, which shows that the click did
  // refresh the sizes.
  const Uuid measurement = fixture.state->measurementID();
  int findingPublications = 0;
  QObject::connect(fixture.builds.get(), &BuildState::findingsChanged, [&] { ++findingPublications; });
  window.diskBar()->checkAgainButton()->click();
  // No events are processed between the click and this check, so the count holds only what the
  // click itself set off, not what the running scan publishes later.
  EXPECT_EQ(findingPublications, 0) << "a second scan would start by emptying the findings";
  EXPECT_NE(fixture.state->measurementID(), measurement) << "sizes are measured again";
  ASSERT_TRUE(waitUntil([&] { return !fixture.builds->scanning(); }));
  ASSERT_EQ(fixture.builds->findings().size(), 1u);
  EXPECT_EQ(fixture.builds->findings()[0].url, project);

  // Idle again: the same button starts a scan.
  window.diskBar()->checkAgainButton()->click();
  EXPECT_TRUE(fixture.builds->scanning());
}

}  // namespace
}  // namespace orvane
