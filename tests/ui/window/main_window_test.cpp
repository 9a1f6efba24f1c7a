#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

#include "core/file_system.h"
#include "services/drive_offers.h"
#include "support/build_fixtures.h"
#include "support/ui_fixture.h"
#include "ui/access/access_card.h"
#include "ui/access/access_sheet.h"
#include "ui/window/disk_bar.h"
#include "ui/window/drive_gauge.h"
#include "ui/window/inspection_overlay.h"
#include "ui/window/sidebar.h"

namespace orvane {
namespace {

using test::drainEvents;
using test::waitUntil;

class MainWindowTest : public ::testing::Test {
 protected:
  std::vector<std::string> cardButtons() {
    std::vector<std::string> texts;
    for (QPushButton* button : fixture.window->accessCard()->buttons()) texts.push_back(button->text().toStdString());
    return texts;
  }
  test::UiFixture fixture{"window"};
};

TEST_F(MainWindowTest, OpensOnProjectFilesWithTheTabsInSidebarOrder) {
  MainWindow& window = fixture.openWindow();
  EXPECT_EQ(window.tab(), 1);
  EXPECT_TRUE(window.sidebar()->tabButton(1)->isChecked());
  QTest::mouseClick(window.sidebar()->tabButton(0), Qt::LeftButton);
  EXPECT_EQ(window.tab(), 0);
  EXPECT_FALSE(window.sidebar()->tabButton(1)->isChecked());
  window.sidebar()->tabButton(2)->setFocus();
  QTest::keyClick(window.sidebar()->tabButton(2), Qt::Key_Space);
  EXPECT_EQ(window.tab(), 2);
  window.setTab(7);
  EXPECT_EQ(window.tab(), 2) << "anything else shows Explore";
  const auto y = [&](int tab) { return window.sidebar()->tabButton(tab)->y(); };
  EXPECT_LT(y(1), y(0));
  EXPECT_LT(y(0), y(2));
}

TEST_F(MainWindowTest, TheDiskBarShowsEveryDriveAndTheScanStatus) {
  MainWindow& window = fixture.openWindow();
  const auto gauges = window.diskBar()->gauges();
  ASSERT_EQ(gauges.size(), 2u);
  EXPECT_EQ(gauges[0]->freeText(), "200 GB free");
  EXPECT_EQ(gauges[1]->drive().url, test::kBackupDrive);
  EXPECT_EQ(gauges[1]->totalText(), "of 1 TB");
  EXPECT_TRUE(window.diskBar()->checkedLabel()->text().startsWith(QString::fromUtf8("\u00B7 checked ")));
}

TEST_F(MainWindowTest, WhileBusyOnlyTheOverlayAndFolderAccessReact) {
  MainWindow& window = fixture.openWindow();
  std::promise<void> release = fixture.holdBusy();
  drainEvents();
  EXPECT_FALSE(window.contentRow()->isEnabled());
  EXPECT_TRUE(window.overlay()->isVisible());
  EXPECT_EQ(window.overlay()->statusLabel()->text(), QString::fromUtf8("Inspecting every selected path\u2026"));
  EXPECT_EQ(window.overlay()->noteLabel()->text(), "Checking descendants, recent activity and file identity.");

  // A click on a tab button of the disabled row changes nothing.
  QTest::mouseClick(window.sidebar()->tabButton(0), Qt::LeftButton);
  EXPECT_EQ(window.tab(), 1);
  window.accessAction()->trigger();
  EXPECT_NE(window.accessSheet(), nullptr);
  window.accessSheet()->doneButton()->click();
  QTest::mouseClick(window.overlay()->cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(fixture.coordinator.busy());
  EXPECT_TRUE(window.contentRow()->isEnabled());
  EXPECT_FALSE(window.overlay()->isVisible());
  release.set_value();
}

TEST_F(MainWindowTest, CheckAgainDuringABuildScanRefreshesWithoutASecondScan) {
  const std::string project = test::javaScriptProject(fixture.tree, "site", 3'000'000);
  const std::string vanishing = fixture.tree.folder("vanishing");
  fixture.startModels();
  fixture.builds->addLocation(fixture.tree.root());
  fixture.builds->addLocation(vanishing);
  ASSERT_TRUE(std::filesystem::remove(vanishing));
  MainWindow& window = fixture.openWindow();
  drainEvents();
  fixture.builds->waitForWork();
  drainEvents();

  fixture.builds->scan();
  ASSERT_TRUE(fixture.builds->scanning());
  ASSERT_FALSE(fixture.builds->scanIssues().empty());
  const Uuid measurement = fixture.state->measurementID();
  int issuePublications = 0;
  QObject::connect(fixture.builds.get(), &BuildState::scanIssuesChanged, [&] { ++issuePublications; });
  window.diskBar()->checkAgainButton()->click();
  EXPECT_EQ(issuePublications, 0) << "a second scan would publish its issues again";
  EXPECT_NE(fixture.state->measurementID(), measurement) << "sizes are measured again";
  ASSERT_TRUE(waitUntil([&] { return !fixture.builds->scanning(); }));
  ASSERT_EQ(fixture.builds->findings().size(), 1u);
  EXPECT_EQ(fixture.builds->findings()[0].url, project);

  // Idle again: the same button starts a scan.
  window.diskBar()->checkAgainButton()->click();
  EXPECT_TRUE(fixture.builds->scanning());
}

TEST_F(MainWindowTest, TheAccessCardFollowsGrantsDrivesAndNotNow) {
  GrantedPaths::shared().replace({});
  fixture.access.setRoots({});
  fixture.volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
  MainWindow& window = fixture.openWindow();
  AccessCard* card = window.accessCard();
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->titleLabel()->text(), "Choose what Orvane can scan");
  EXPECT_EQ(cardButtons(), (std::vector<std::string>{"Choose Folder\u2026", "Allow Home Folder\u2026"}));

  // No grants, one new drive: home texts, both home buttons, the drive, still no "Not now".
  fixture.volumes.table += "40 22 8:17 / /media/ann/Backup rw,nosuid shared:40 - exfat /dev/sdb1 rw\n";
  fixture.refreshDrives();
  drainEvents();
  EXPECT_EQ(card->titleLabel()->text(), "Choose what Orvane can scan");
  EXPECT_EQ(cardButtons(), (std::vector<std::string>{"Choose Folder\u2026", "Allow Home Folder\u2026",
                                                     "Allow \u201CBackup\u201D\u2026"}));

  // A grant through the card's own button; the drive is still new.
  fixture.picker.answer = fixture.tree.root();
  card->buttons()[0]->click();
  drainEvents();
  ASSERT_EQ(fixture.picker.asked.size(), 1u);
  EXPECT_EQ(std::get<0>(fixture.picker.asked[0]), homeFolder());
  EXPECT_EQ(std::get<1>(fixture.picker.asked[0]), "Choose a folder or drive for Orvane to look at.");
  EXPECT_EQ(card->titleLabel()->text(), "New drive found");
  EXPECT_EQ(card->textLabel()->text(),
            QString::fromUtf8("Allow Orvane to look for rebuildable build files on \u201CBackup\u201D."));
  EXPECT_EQ(cardButtons(), (std::vector<std::string>{"Allow \u201CBackup\u201D\u2026", "Not now"}));

  // The drive button asks at the drive, with its own message; cancelling changes nothing.
  fixture.picker.answer.reset();
  card->buttons()[0]->click();
  drainEvents();
  EXPECT_EQ(std::get<0>(fixture.picker.asked.back()), test::kBackupDrive);
  EXPECT_EQ(std::get<1>(fixture.picker.asked.back()),
            "Allow Orvane to look for rebuildable build files on \u201CBackup\u201D. Click \u201CAllow Access\u201D.");
  EXPECT_TRUE(card->isVisible());

  card->buttons()[1]->click();
  drainEvents();
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(fixture.settings.readString(kDismissedDrivesKey), test::kBackupDrive);

  // Unmounted and mounted again at the same place: still dismissed; elsewhere it is new.
  fixture.volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
  fixture.refreshDrives();
  fixture.volumes.table += "40 22 8:17 / /media/ann/Backup rw,nosuid shared:40 - exfat /dev/sdb1 rw\n";
  fixture.refreshDrives();
  drainEvents();
  EXPECT_FALSE(card->isVisible());
  fixture.volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                          "41 22 8:17 / /media/ann/Backup1 rw,nosuid shared:40 - exfat /dev/sdb1 rw\n";
  fixture.volumes.setCapacity("/media/ann/Backup1", {1, 9'000'000'000, std::nullopt});
  fixture.refreshDrives();
  drainEvents();
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(cardButtons(), (std::vector<std::string>{"Allow \u201CBackup1\u201D\u2026", "Not now"}));
}

TEST_F(MainWindowTest, TheAccessSheetListsGrantsAndRemovingTheLastBringsTheCardBack) {
  MainWindow& window = fixture.openWindow();
  window.sidebar()->accessButton()->click();
  AccessSheet* sheet = window.accessSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->windowModality() == Qt::WindowModal);
  EXPECT_TRUE(sheet->doneButton()->isDefault());
  ASSERT_EQ(sheet->rows().size(), 1u);
  EXPECT_EQ(sheet->rows()[0].first, fixture.tree.root());
  EXPECT_TRUE(sheet->emptyLabel()->isHidden());
  EXPECT_TRUE(sheet->homeButton()->isEnabled());

  fixture.picker.answer = homeFolder();
  sheet->homeButton()->click();
  drainEvents();
  EXPECT_FALSE(sheet->homeButton()->isEnabled()) << "the home folder is granted";
  ASSERT_EQ(sheet->rows().size(), 2u);

  // Each Remove takes away the grant it was made for.
  while (!sheet->rows().empty()) {
    sheet->rows().back().second->click();
    drainEvents();
  }
  EXPECT_TRUE(fixture.access.roots().empty());
  EXPECT_FALSE(sheet->emptyLabel()->isHidden());
  EXPECT_EQ(window.accessCard()->titleLabel()->text(), "Choose what Orvane can scan");

  // The login switch shows the real status, also when switching fails.
  fixture.loginItem.failure = "The autostart folder is read-only.";
  sheet->loginSwitch()->click();
  EXPECT_FALSE(sheet->loginSwitch()->isChecked());
  QTest::keyClick(sheet, Qt::Key_Return);
  drainEvents();
  EXPECT_EQ(window.accessSheet(), nullptr);
}

}  // namespace
}  // namespace orvane
