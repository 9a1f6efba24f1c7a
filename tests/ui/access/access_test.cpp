/*
 * Drives the folder-access card and the access sheet through a real window, with a scripted folder
 * picker and a mount table held as text. A test changes grants or the table, lets the models catch
 * up with refreshDrives and drainEvents, and then reads the buttons or rows again. The picker
 * records where each question started and its message, which shows what a button really did.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/granted_paths.h"
#include "core/locations.h"
#include "services/drive_offers.h"
#include "support/ui_fixture.h"
#include "ui/access/access_card.h"
#include "ui/access/access_sheet.h"
#include "ui/window/sidebar.h"

namespace orvane {
namespace {

using test::drainEvents;

// The card and the sheet as the window shows them.
class AccessTest : public ::testing::Test {
 protected:
  // Reads the buttons afresh on each call, in the card's order, which the tests also use to pick a
  // button by index. The window must be open.
  std::vector<std::string> cardButtons() {
    std::vector<std::string> texts;
    for (QPushButton* button : fixture.window->accessCard()->buttons()) texts.push_back(button->text().toStdString());
    return texts;
  }
  test::UiFixture fixture{"access"};
};

TEST_F(AccessTest, TheAccessCardFollowsGrantsDrivesAndNotNow) {
  // The fixture starts with its tree granted, so both the shared grants and the access model are
  // emptied to reach the state without grants.
  GrantedPaths::shared().replace({});
  fixture.access.setRoots({});
  // Leaves out the Backup drive that the fixture mounts by default, so that its arrival can be
  // tested below.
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
  // Button 0 is "Choose Folder…" here. Once the grant exists the home buttons go, and the same
  // index means the drive's button further down.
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
  // The dismissal is stored as the mount point, which is why the next steps vary only where the
  // drive is mounted.
  EXPECT_EQ(fixture.settings.readString(kDismissedDrivesKey), test::kBackupDrive);

  // Unmounted and mounted again at the same place: still dismissed; elsewhere it is new.
  fixture.volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
  fixture.refreshDrives();
  fixture.volumes.table += "40 22 8:17 / /media/ann/Backup rw,nosuid shared:40 - exfat /dev/sdb1 rw\n";
  fixture.refreshDrives();
  drainEvents();
  EXPECT_FALSE(card->isVisible());
  // The device is still 8:17 on /dev/sdb1 and only the mount point differs, Backup1 for Backup.
  // That alone makes the drive count as new.
  fixture.volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                          "41 22 8:17 / /media/ann/Backup1 rw,nosuid shared:40 - exfat /dev/sdb1 rw\n";
  fixture.volumes.setCapacity("/media/ann/Backup1", {1, 9'000'000'000, std::nullopt});
  fixture.refreshDrives();
  drainEvents();
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(cardButtons(), (std::vector<std::string>{"Allow \u201CBackup1\u201D\u2026", "Not now"}));
}

// Orvane in the background: the press activates it, a drive read returns before the release.
TEST_F(AccessTest, ACardButtonPressedWhileAnUnchangedRefreshArrivesStillActs) {
  GrantedPaths::shared().replace({});
  fixture.access.setRoots({});
  MainWindow& window = fixture.openWindow();
  AccessCard* card = window.accessCard();
  drainEvents();
  // Qt reports a click only when the press and the release reach the same button. A refresh that
  // rebuilt the card in between would lose the click, and `button` would no longer point at a live
  // widget.
  auto clickAcrossARefresh = [&](std::size_t index) {
    QPushButton* button = card->buttons().at(index);
    QTest::mousePress(button, Qt::LeftButton);
    fixture.refreshDrives();
    drainEvents();
    QTest::mouseRelease(button, Qt::LeftButton);
    drainEvents();
  };
  // No grants and a new drive: "Choose Folder…", "Allow Home Folder…", "Allow “Backup”…",
  // each answered with a cancel.
  const std::vector<std::string> askedAt{homeFolder(), homeFolder(), test::kBackupDrive};
  // The count must grow by exactly one per click: after index 0 one question, after index 2 three.
  // A lost click or a doubled one both fail here.
  for (std::size_t index = 0; index < askedAt.size(); ++index) {
    clickAcrossARefresh(index);
    ASSERT_EQ(fixture.picker.asked.size(), index + 1) << cardButtons().at(index);
    EXPECT_EQ(std::get<0>(fixture.picker.asked.back()), askedAt[index]);
  }

  // With a grant the home buttons leave, so index 0 is now the drive's button and index 1 is "Not
  // now".
  fixture.access.setRoots({fixture.tree.root()});
  drainEvents();
  ASSERT_EQ(cardButtons(), (std::vector<std::string>{"Allow \u201CBackup\u201D\u2026", "Not now"}));
  // A QPointer turns null when its button is deleted, so a rebuilt card is noticed without
  // touching freed memory.
  const QPointer<QPushButton> allow = card->buttons()[0];
  fixture.refreshDrives();
  drainEvents();
  ASSERT_TRUE(allow) << "an unchanged refresh keeps the buttons, and with them the keyboard focus";
  EXPECT_EQ(card->buttons()[0], allow.data());
  clickAcrossARefresh(1);
  EXPECT_FALSE(card->isVisible()) << "\u201CNot now\u201D acted";
  EXPECT_EQ(fixture.settings.readString(kDismissedDrivesKey), test::kBackupDrive);
}

TEST_F(AccessTest, TheAccessSheetListsGrantsAndRemovingTheLastBringsTheCardBack) {
  MainWindow& window = fixture.openWindow();
  window.sidebar()->accessButton()->click();
  AccessSheet* sheet = window.accessSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->windowModality() == Qt::WindowModal);
  EXPECT_TRUE(sheet->doneButton()->isDefault());
  // The one row is the fixture tree, granted when the fixture was made.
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
    // The rows are read again on each pass because a removal changes them. Going from the back,
    // the home folder granted above goes first and the fixture tree last.
    sheet->rows().back().second->click();
    drainEvents();
  }
  EXPECT_TRUE(fixture.access.roots().empty());
  EXPECT_FALSE(sheet->emptyLabel()->isHidden());
  EXPECT_EQ(window.accessCard()->titleLabel()->text(), "Choose what Orvane can scan");

  // The login switch shows the real status, also when switching fails.
  fixture.loginItem.failure = "The autostart folder is read-only.";
  // The click would tick the switch, but the fake login item reports a failure, so the switch has
  // to fall back to unticked.
  sheet->loginSwitch()->click();
  EXPECT_FALSE(sheet->loginSwitch()->isChecked());
  // Return presses the default button, Done, and the window then no longer holds a sheet.
  QTest::keyClick(sheet, Qt::Key_Return);
  drainEvents();
  EXPECT_EQ(window.accessSheet(), nullptr);
}

}  // namespace
}  // namespace orvane
