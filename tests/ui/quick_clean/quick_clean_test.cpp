/*
 * Exercises the quick clean tab inside a real main window, from ticking a category to the banner
 * that reports the finished move. Folder grants, running apps and measured sizes are changed on
 * the fixture, and the tests then wait or process events until the rows follow. What is ticked
 * lives in the app state and not in the boxes, so it is checked on both sides. System storage rows
 * are a separate kind that hands out a command to copy and has nothing to tick; one test builds
 * them directly, without a window.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "cleanup/action_log_reader.h"
#include "core/byte_text.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "quickclean/target_catalogue.h"
#include "services/ignored_items.h"
#include "ui/access/access_sheet.h"
#include "support/system_fixtures.h"
#include "support/ui_fixture.h"
#include "ui/quick_clean/category_row.h"
#include "ui/quick_clean/quick_clean_view.h"
#include "ui/quick_clean/system_row.h"
#include "ui/review/review_model.h"
#include "ui/review/review_sheet.h"
#include "ui/widgets/size_text.h"
#include "ui/window/result_banner.h"
#include "ui/window/running_banner.h"

namespace orvane {
namespace {

using test::drainEvents;
using test::waitUntil;

class QuickCleanTest : public ::testing::Test {
 protected:
  // Opens the main window on first use and returns to the same one afterwards, bringing the first
  // tab to the front each time. After a further openWindow() call it yields the view of the window
  // the fixture then holds.
  QuickCleanView& view() {
    MainWindow& window = fixture.window ? *fixture.window : fixture.openWindow();
    window.setTab(0);
    return *window.quickClean();
  }
  // Measuring runs in the background, so this waits until there are as many sizes as the catalogue
  // has targets. It returns false on a timeout, which is why callers wrap it in ASSERT_TRUE.
  bool measured() {
    return waitUntil([&] { return fixture.state->targetSizes().size() == TargetCatalogue::all().size(); });
  }
  test::UiFixture fixture{"quick"};
};

TEST_F(QuickCleanTest, BoxesFollowTheGrantsButTheSelectionKeepsWhatWasTicked) {
  QuickCleanView& shown = view();
  for (CategoryRow* row : shown.rows()) {
    EXPECT_FALSE(row->checkBox()->isEnabled()) << row->id() << ": nothing under the home folder is granted";
    EXPECT_EQ(row->captionLabel()->text(), isOwnerManaged(row->id()) ? "Manual review" : "Estimate");
  }
  // Granting the home folder enables the boxes except those of owner-managed categories, which
  // stay disabled and keep the "Manual review" caption.
  fixture.access.add(homeFolder());
  drainEvents();
  for (CategoryRow* row : shown.rows())
    EXPECT_EQ(row->checkBox()->isEnabled(), !isOwnerManaged(row->id())) << row->id();
  EXPECT_EQ(shown.row("derived")->checkBox()->accessibleName(), "Select Xcode build files");

  EXPECT_EQ(shown.countLabel()->text(), "0 categories selected");
  EXPECT_FALSE(shown.clearButton()->isEnabled());
  EXPECT_FALSE(shown.reviewButton()->isEnabled());
  // One box is ticked with the mouse and one with the keyboard, as both ways must end in the same
  // selection.
  QTest::mouseClick(shown.row("toolcache")->checkBox(), Qt::LeftButton);
  shown.row("thumbnails")->checkBox()->setFocus();
  QTest::keyClick(shown.row("thumbnails")->checkBox(), Qt::Key_Space);
  EXPECT_EQ(fixture.state->selected(), (std::set<std::string>{"thumbnails", "toolcache"}));
  EXPECT_EQ(shown.countLabel()->text(), "2 categories selected");

  // Access taken away: the boxes are disabled, the ids stay selected and still count.
  fixture.access.remove(homeFolder());
  drainEvents();
  EXPECT_FALSE(shown.row("toolcache")->checkBox()->isEnabled());
  EXPECT_TRUE(shown.row("toolcache")->checkBox()->isChecked());
  EXPECT_EQ(shown.countLabel()->text(), "2 categories selected");
  // The button depends on the selection and not on access, so it stays enabled while the boxes
  // themselves are disabled.
  EXPECT_TRUE(shown.reviewButton()->isEnabled());
  shown.clearButton()->click();
  EXPECT_TRUE(fixture.state->selected().empty());
  EXPECT_FALSE(shown.row("toolcache")->checkBox()->isChecked());
}

TEST_F(QuickCleanTest, RowsShowSizesIssuesAndTheOwnerGroupStartsCollapsed) {
  QuickCleanView& shown = view();
  EXPECT_FALSE(shown.otherToggle()->isChecked());
  EXPECT_TRUE(shown.otherGroup()->isHidden());
  // The size texts are compared with the measured values through at(), which throws for an id
  // without a size, so the measurement has to be complete first.
  ASSERT_TRUE(measured());
  drainEvents();
  // Nothing is granted under the home folder: every category has its issue and a size cell.
  for (CategoryRow* row : shown.rows()) {
    EXPECT_TRUE(row->issueShown()) << row->id();
    EXPECT_EQ(row->issueLabel()->text(), "Folder access required") << row->id();
    EXPECT_EQ(row->sizeLabel()->text().toStdString(), rowSizeText(fixture.state->targetSizes().at(row->id())));
  }
  shown.otherToggle()->click();
  EXPECT_FALSE(shown.otherGroup()->isHidden());
  // A new window starts collapsed again.
  fixture.openWindow();
  EXPECT_TRUE(view().otherGroup()->isHidden());
}

TEST_F(QuickCleanTest, SystemStorageRowsOfferTheirCommandAndAreNeverTicked) {
  QuickCleanView& shown = view();
  // Lays out the system folders inside the test's own tree before the switch is turned on, so
  // there is something to find once measuring starts.
  test::fillSystemStorage(fixture.tree, "system");
  ASSERT_TRUE(measured());
  drainEvents();
  EXPECT_TRUE(shown.systemGroup()->isHidden()) << "off by default";
  EXPECT_TRUE(shown.systemRows().empty());

  fixture.state->setMeasureSystemStorage(true);
  // The rows arrive after the setter returns, so the test waits for all four. The loop below then
  // indexes the shown rows by position in the state's list, and both must keep the same order.
  ASSERT_TRUE(waitUntil([&] { return shown.systemRows().size() == 4; }));
  EXPECT_FALSE(shown.systemGroup()->isHidden());
  const auto& rows = fixture.state->systemStorage();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SystemRow* row = shown.systemRows()[i];
    SCOPED_TRACE(rows[i].id);
    EXPECT_EQ(row->id(), rows[i].id);
    EXPECT_TRUE(row->findChildren<QCheckBox*>().isEmpty()) << "nothing to tick";
    EXPECT_EQ(row->sizeLabel()->text().toStdString(), byteText(rows[i].size));
    EXPECT_EQ(row->commandLabel()->text().toStdString(), rows[i].command);
    EXPECT_EQ(row->copyButton()->accessibleName().toStdString(), "Copy the command for " + rows[i].title);
  }
  // The snap row's two disabled revisions: a line each, copied together.
  QPushButton* copy = shown.systemRows()[3]->copyButton();
  copy->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "sudo snap remove core22 --revision=1000\nsudo snap remove firefox --revision=4100");
  EXPECT_EQ(copy->text(), "Copied");
  EXPECT_TRUE(fixture.state->selected().empty()) << "copying selects nothing";
  // The button only puts text on the clipboard. The snap file still being there shows that the
  // command was not run.
  EXPECT_TRUE(std::filesystem::exists(fixture.tree.path("system/var/lib/snapd/snaps/core22_1000.snap")));

  fixture.state->setMeasureSystemStorage(false);
  EXPECT_TRUE(shown.systemGroup()->isHidden());
  EXPECT_TRUE(shown.systemRows().empty());
}

TEST(SystemRowTest, ARowSaysWhatCouldBeReadAndOffersACommandOnlyWhenThereIsOne) {
  const std::string partly(sentences::systemFolderPartlyUnreadable);
  const std::string unreadable(sentences::systemFolderUnreadable);
  // The flag at the end of a row decides the "at least" wording, with or without an issue: the
  // flatpak row has no issue and still reads "at least 9 MB". A size of -1 gives "Incomplete",
  // while a true zero gives "Zero KB". Units are decimal, so 1,470,000,000 bytes read as 1.47 GB.
  const struct {
    SystemStorageRow row;
    const char* size;
  } cases[] = {
      {{"apt", "APT package cache", "sudo apt-get clean", 1'470'000'000, std::nullopt, false}, "1.47 GB"},
      {{"apt", "APT package cache", "sudo apt-get clean", 1'470'000'000, partly, true}, "at least 1.47 GB"},
      {{"flatpak", "Flatpak installations", "flatpak uninstall --unused", 9'000'000, std::nullopt, true}, "at least 9 MB"},
      {{"journal", "systemd journal", "sudo journalctl --vacuum-size=500M", -1, unreadable, false}, "Incomplete"},
      {{"snap", "Disabled Snap revisions", "", 0, std::nullopt, false}, "Zero KB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    SystemRow row(c.row);
    EXPECT_EQ(row.sizeLabel()->text().toStdString(), c.size);
    // Without an issue the row has no label at all, so a null pointer is turned into an empty
    // optional before the comparison.
    EXPECT_EQ(row.issueLabel() ? std::optional(row.issueLabel()->text().toStdString()) : std::nullopt, c.row.issue);
    // Nothing to clean, nothing to copy.
    EXPECT_EQ(row.copyButton() != nullptr, !c.row.command.empty());
    EXPECT_EQ(row.commandLabel() != nullptr, !c.row.command.empty());
  }
}

TEST_F(QuickCleanTest, CategoriesThisMachineCannotHaveHaveNoRowUntilTheirFolderAppears) {
  fixture.access.add(homeFolder());
  QuickCleanView& shown = view();
  ASSERT_TRUE(measured());
  drainEvents();
  const auto& hidden = fixture.state->hiddenTargets();
  ASSERT_TRUE(hidden.contains("derived"));
  ASSERT_TRUE(hidden.contains("sims")) << "one of the owner-managed group too";
  // Opens the collapsed group first. isVisible() is false for anything inside a hidden parent, so
  // its rows would otherwise all look hidden.
  shown.otherToggle()->click();
  for (CategoryRow* row : shown.rows()) EXPECT_EQ(row->isVisible(), !hidden.contains(row->id())) << row->id();
  EXPECT_TRUE(shown.otherToggle()->isVisible()) << "the group still has rows to show";
  // Counts the horizontal lines on screen that sit deeper inside the view. Lines that are direct
  // children of the view are left out, as they do not belong to a category row.
  auto separatorsShown = [&shown] {
    int count = 0;
    for (QFrame* line : shown.findChildren<QFrame*>())
      count += line->frameShape() == QFrame::HLine && line->parentWidget() != &shown && line->isVisible();
    return count;
  };
  const int separatorsBefore = separatorsShown();

  // The folder appears: the next measurement lists the category, with its separator line.
  const std::string derived = homeFolder() + "/Library/Developer/Xcode/DerivedData";
  ASSERT_TRUE(createFolders(derived));
  fixture.state->measureTargets();
  ASSERT_TRUE(measured());
  drainEvents();
  EXPECT_TRUE(shown.row("derived")->isVisible());
  // Creating DerivedData also created the Library, Developer and Xcode folders above it. These two
  // categories stay hidden all the same, so the shared parent folders do not bring them back.
  EXPECT_FALSE(shown.row("devsupport")->isVisible());
  EXPECT_FALSE(shown.row("sims")->isVisible());
  EXPECT_EQ(separatorsShown(), separatorsBefore + 1) << "the row comes with its separator line";

  // Removes the folder together with its parents. The next measurement must hide the row and its
  // separator again, which returns the count to its starting value.
  std::filesystem::remove_all(homeFolder() + "/Library");
  fixture.state->measureTargets();
  ASSERT_TRUE(measured());
  drainEvents();
  EXPECT_FALSE(shown.row("derived")->isVisible());
  EXPECT_EQ(separatorsShown(), separatorsBefore);
}

TEST_F(QuickCleanTest, DontSuggestAgainHidesACategoryUntilFolderAccessTakesItBack) {
  fixture.access.add(homeFolder());
  QuickCleanView& shown = view();
  drainEvents();
  ASSERT_FALSE(shown.row("thumbnails")->isHidden());
  // Both categories are selected through the state, so that ignoring one can be seen to drop just
  // that one from the selection.
  fixture.state->setSelected({"thumbnails", "toolcache"});
  shown.showMenu("thumbnails", QPoint());
  ASSERT_NE(shown.menu(), nullptr);
  ASSERT_EQ(shown.menu()->actions().size(), 1);
  EXPECT_EQ(shown.menu()->actions()[0]->text(), "Don't suggest again");
  shown.menu()->actions()[0]->trigger();
  shown.menu()->close();
  drainEvents();
  EXPECT_TRUE(shown.row("thumbnails")->isHidden());
  EXPECT_EQ(fixture.state->selected(), (std::set<std::string>{"toolcache"})) << "an ignored category is not selected";
  // A new IgnoredItems over the same settings reads the choice back, which shows that it was
  // stored and not merely applied to the view.
  EXPECT_EQ(IgnoredItems(fixture.settings).list(IgnoredKind::category), std::vector<std::string>{"thumbnails"});

  fixture.window->showAccessSheet();
  AccessSheet* sheet = fixture.window->accessSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->ignoredRows().size(), 1u);
  EXPECT_EQ(sheet->ignoredRows()[0].first, "thumbnails");
  // Each ignored row pairs an id with the button that takes it back. Clicking it must bring the
  // row back and empty the stored list.
  sheet->ignoredRows()[0].second->click();
  drainEvents();
  EXPECT_FALSE(shown.row("thumbnails")->isHidden());
  EXPECT_TRUE(IgnoredItems(fixture.settings).list(IgnoredKind::category).empty());
  sheet->close();
}

TEST_F(QuickCleanTest, TheRunningBannerFollowsTheRunningApps) {
  QuickCleanView& shown = view();
  EXPECT_TRUE(shown.runningBanner()->isHidden());
  fixture.apps.apps = {{"com.apple.dt.Xcode", "Xcode"}, {"com.apple.iphonesimulator", "Simulator"}};
  // The list of running apps is picked up on a refresh, so changing it has no effect on the banner
  // until this call.
  fixture.refreshDrives();
  drainEvents();
  EXPECT_FALSE(shown.runningBanner()->isHidden());
  EXPECT_TRUE(shown.runningBanner()->text().startsWith("Xcode, Simulator are open. Close them before cleanup."));
  fixture.apps.apps.clear();
  fixture.refreshDrives();
  drainEvents();
  EXPECT_TRUE(shown.runningBanner()->isHidden());
}

TEST_F(QuickCleanTest, FromATickToTheResultBannerWithTheLogAndTheTrash) {
  fixture.access.add(homeFolder());
  const std::string cached = homeFolder() + "/Library/Developer/Xcode/DerivedData/App-abc";
  ASSERT_TRUE(createFolders(cached));
  // The file is written before the window opens, so the measurement awaited below has 10,000 bytes
  // to find and the row cannot read "Zero KB".
  ASSERT_TRUE(writeAtomically(cached + "/blob", std::string(10'000, 'x')));
  QuickCleanView& shown = view();
  ASSERT_TRUE(measured());
  drainEvents();
  EXPECT_NE(shown.row("derived")->sizeLabel()->text(), "Zero KB");

  QTest::mouseClick(shown.row("derived")->checkBox(), Qt::LeftButton);
  QTest::mouseClick(shown.reviewButton(), Qt::LeftButton);
  // The review is prepared in the background after the click, so the sheet does not exist yet when
  // the click returns.
  ASSERT_TRUE(waitUntil([&] { return fixture.window->reviewSheet() != nullptr; }));
  ReviewSheet* sheet = fixture.window->reviewSheet();
  // The ticked category becomes the entries within its folder: the review lists App-abc and not
  // DerivedData itself.
  EXPECT_EQ(sheet->model().selected(), std::set<std::string>{cached});
  // The move button stays disabled until this box is ticked, so the click on it would otherwise do
  // nothing.
  sheet->acknowledgement()->click();
  QTest::mouseClick(sheet->moveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return shown.resultBanner() != nullptr; }));
  EXPECT_EQ(fixture.state->lastResult()->moved, 1);
  EXPECT_TRUE(shown.resultBanner()->shownTexts().first().startsWith("Moved 1 item"));
  EXPECT_TRUE(fixture.state->selected().empty());
  EXPECT_EQ(shown.countLabel()->text(), "0 categories selected");

  EXPECT_FALSE(existence(cached).exists);
  // Trashed items land in the "files" folder of the Trash under their own name, and a folder keeps
  // its content.
  EXPECT_TRUE(existence(trashFolder() + "/files/App-abc/blob").exists);
  auto records = lastLogRecords(10);
  ASSERT_TRUE(records);
  std::vector<std::string> actions;
  for (const auto& record : *records)
    if (record.path == cached) actions.push_back(record.action);
  // The intent is logged before the item is moved and the outcome after it. Records of other paths
  // were filtered out above, so exactly this pair remains, in this order.
  EXPECT_EQ(actions, (std::vector<std::string>{"MOVE_INTENT", "TRASHED"}));

  // The banner's question opens the Trash explanation; "Show Trash" asks the workspace.
  shown.resultBanner()->emptyButton()->click();
  ASSERT_NE(fixture.window->trashAlert(), nullptr);
  EXPECT_EQ(fixture.window->trashAlert()->text(), "Emptying the Trash");
  QTest::keyClick(fixture.window->trashAlert(), Qt::Key_Escape);
  // The alert is checked for null only after pending events have run, since closing it may leave
  // its deletion to the event loop.
  drainEvents();
  EXPECT_EQ(fixture.window->trashAlert(), nullptr);
}

}  // namespace
}  // namespace orvane
