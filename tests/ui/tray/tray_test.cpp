/*
 * Checks the tray's menu, status line, tool tip and icon against the desktop that the UI fixture
 * plays. Two tests build a real Tray on the fixture's models, change the fixture's figures or
 * login item, and read the result back through the menu's actions and the icon. The other two call
 * the text and picture functions directly, without a tray. Menu entries are found by their exact
 * label, so a change of wording has to be made here too.
 */
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "core/locations.h"
#include "support/ui_fixture.h"
#include "ui/tray/tray.h"
#include "ui/tray/tray_icon.h"

namespace orvane {
namespace {

// Flattens the menu to strings, with "---" for a separator and "(off) " before a disabled entry,
// so that one comparison covers order, wording and enabled state.
std::vector<std::string> menuTexts(QMenu& menu) {
  std::vector<std::string> texts;
  for (QAction* action : menu.actions())
    texts.push_back(action->isSeparator() ? "---" : (action->isEnabled() ? "" : "(off) ") + action->text().toStdString());
  return texts;
}

// Compares the whole label, ellipsis included, and gives nullptr when no entry has it.
QAction* menuItem(QMenu& menu, const char* text) {
  for (QAction* action : menu.actions())
    if (action->text() == QString::fromUtf8(text)) return action;
  return nullptr;
}

TEST(TrayTest, TheMenuListsTheDrivesTheStatusAndTheActionsInOrder) {
  test::UiFixture fixture{"tray"};
  // A free figure of -1 means not known: the line shows an ellipsis for it but still gives the 500
  // GB total.
  fixture.volumes.capacities[processHome()] = {-1, 500'000'000'000, std::nullopt};
  fixture.startModels();
  Tray tray(*fixture.state, *fixture.builds);
  EXPECT_EQ(menuTexts(tray.menu()), (std::vector<std::string>{
                                        "(off) This Computer: \u2026 free of 500 GB",
                                        "(off) Backup: 900 GB free of 1 TB",
                                        "---",
                                        "(off) Recognized items found \u2014 open to review",
                                        "Open Orvane\u2026",
                                        "---",
                                        "Open at login (stays in the system tray)",
                                        "Quit Orvane",
                                    }));
  for (QAction* action : tray.menu().actions()) EXPECT_TRUE(action->shortcut().isEmpty());
  EXPECT_EQ(tray.icon().toolTip().toStdString(), fixture.state->freeSpaceText());

  // A drive that goes away takes its line with it; the rest of the menu stays.
  fixture.volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
  // The table above lists only the root file system now, so the Backup line goes and eight entries
  // become seven.
  fixture.volumes.capacities[processHome()] = {42'300'000'000, 500'000'000'000, std::nullopt};
  fixture.refreshDrives();
  EXPECT_EQ(menuTexts(tray.menu()).front(), "(off) This Computer: 42.3 GB free of 500 GB");
  EXPECT_EQ(menuTexts(tray.menu()).size(), 7u);
  EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("42.3 GB"));
}

// Only a scan that runs with none before it gives the checking text; a repeat scan keeps the
// ordinary line.
TEST(TrayTest, TheStatusLineChecksOnlyWhileTheFirstScanRuns) {
  struct Case {
    bool scanning, scannedBefore;
    std::string_view text;
  } cases[] = {
      {true, false, "Checking for leftovers\u2026"},
      {true, true, "Recognized items found \u2014 open to review"},
      {false, false, "Recognized items found \u2014 open to review"},
      {false, true, "Recognized items found \u2014 open to review"},
  };
  for (const auto& c : cases) EXPECT_EQ(trayStatusText(c.scanning, c.scannedBefore), c.text);
}

TEST(TrayTest, TheLoginCheckmarkShowsWhatTheDesktopReportsAndTheActionsAreSignalled) {
  test::UiFixture fixture{"tray"};
  fixture.startModels();
  Tray tray(*fixture.state, *fixture.builds);
  QAction* login = menuItem(tray.menu(), "Open at login (stays in the system tray)");
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->isCheckable());
  EXPECT_FALSE(login->isChecked());

  // Triggering a checkable action flips its checkmark before anyone answers, so after a refusal
  // the tray has to put it back.
  fixture.loginItem.failure = "Permission denied";
  login->trigger();
  EXPECT_FALSE(login->isChecked()) << "a refused switch leaves the checkmark off";
  fixture.loginItem.failure.reset();
  login->trigger();
  EXPECT_TRUE(login->isChecked());
  EXPECT_TRUE(fixture.loginItem.status);

  int opened = 0, quits = 0;
  QObject::connect(&tray, &Tray::openRequested, [&] { ++opened; });
  QObject::connect(&tray, &Tray::quitRequested, [&] { ++quits; });
  menuItem(tray.menu(), "Open Orvane\u2026")->trigger();
  // The icon's signal is emitted by hand in place of a real click. The menu entry counts one and
  // Trigger the second; Context must add nothing.
  emit tray.icon().activated(QSystemTrayIcon::Trigger);
  emit tray.icon().activated(QSystemTrayIcon::Context);
  EXPECT_EQ(opened, 2) << "a left click opens the window; the context click only shows the menu";
  menuItem(tray.menu(), "Quit Orvane")->trigger();
  EXPECT_EQ(quits, 1);
}

// The figure is cut down to whole decimal gigabytes, not rounded: 999,999,999,999 bytes give
// "999". From 1000 GB on, and for an unknown -1, there is none.
TEST(TrayTest, TheIconCarriesTheWholeGigabytesWhereTheyFit) {
  struct Case {
    std::int64_t free;
    const char* figure;
  } cases[] = {{0, "0"}, {42'300'000'000, "42"}, {999'999'999'999, "999"}, {1'000'000'000'000, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(trayFigure(c.free), QString::fromLatin1(c.figure)) << c.free;
  const QIcon icon = trayIcon(42'300'000'000);
  // QIcon may hand out a smaller pixmap than asked for but does not enlarge one, so an equal width
  // means the icon really offers that size.
  for (int size : {16, 22, 24, 32, 48}) EXPECT_EQ(icon.pixmap(size, size).width(), size);
  // The figure is drawn where it fits, and changes the picture.
  EXPECT_NE(trayIconImage(32, QStringLiteral("42")), trayIconImage(32, QString()));
  EXPECT_EQ(trayIconImage(16, QStringLiteral("42")), trayIconImage(16, QString())) << "too small for a figure";
}

}  // namespace
}  // namespace orvane
