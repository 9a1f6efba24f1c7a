/*
 * Checks the texts and visibility of two banners, one naming the apps that are open and one
 * reporting what a move to the Trash did. A single running banner is given one list of apps after
 * another, while a result banner is built once from a finished result and a callback.
 * skippedResult() makes those results, so the counts moved and skipped and the warnings can be
 * varied separately.
 */
#include <QPushButton>
#include <gtest/gtest.h>

#include "ui/window/result_banner.h"
#include "ui/window/running_banner.h"

namespace orvane {
namespace {

class BannersTest : public ::testing::Test {};

TEST_F(BannersTest, TheRunningBannerNamesTheAppsWithTheRightVerbAndTakesNoSpaceWhenEmpty) {
  const std::string rest =
      " before cleanup. Recent or incomplete inspections block cleanup. Other processes may still be using older files.";
  struct Case {
    std::vector<std::string> apps;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"Xcode"}, "Xcode is open. Close it" + rest},
      {{"Xcode", "Simulator"}, "Xcode, Simulator are open. Close them" + rest},
      {{"Xcode", "Simulator", "Android Studio"}, "Xcode, Simulator, Android Studio are open. Close them" + rest},
  };
  RunningBanner banner;
  for (const auto& c : cases) {
    banner.setApps(c.apps);
    EXPECT_EQ(banner.text().toStdString(), c.text);
    // A widget without a parent starts out hidden, so a list with apps in it has to show the
    // banner, and the empty one has to leave it hidden.
    EXPECT_EQ(banner.isHidden(), c.apps.empty()) << c.text;
  }
}

// Counts 1000 for each item moved: skippedResult(2, 3) gives 2 moved, a figure of 2000, and item0
// to item2 as skipped.
TrashResult skippedResult(std::ptrdiff_t moved, std::size_t skipped, std::vector<std::string> warnings = {}) {
  TrashResult result{moved, moved * 1000, std::move(warnings), {}, {}};
  for (std::size_t i = 0; i < skipped; ++i)
    result.skipped.push_back({"/home/ann/item" + std::to_string(i), "Recently changed."});
  return result;
}

TEST_F(BannersTest, TheResultBannerShowsTheTrashNoteOnlyWhenSomethingMovedAndWarningsInOrder) {
  const std::string note =
      "Moved to Trash. Recovery is not guaranteed. Reported sizes are estimates, not measured disk-space savings.";
  struct Case {
    TrashResult result;
    QStringList after;  // what follows the summary line
  } cases[] = {
      {skippedResult(1, 0), {QString::fromStdString(note)}},
      {skippedResult(0, 0), {}},
      {skippedResult(0, 0, {"First warning.", "Second warning."}), {"First warning.", "Second warning."}},
      {skippedResult(2, 3, {"A warning."}), {QString::fromStdString(note), "A warning.", "Why were 3 skipped?"}},
  };
  for (const auto& c : cases) {
    ResultBanner banner(c.result, nullptr);
    QStringList shown = banner.shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    // The summary line comes first in every case and is not compared here. What is left must run
    // in this order: Trash note, warnings, then the button for skipped items.
    shown.removeFirst();
    EXPECT_EQ(shown, c.after);
  }
}

TEST_F(BannersTest, SkippedItemsExpandToTheFirstFortyAndANewBannerStartsCollapsed) {
  int emptied = 0;
  auto banner = std::make_unique<ResultBanner>(skippedResult(0, 55), [&] { ++emptied; });
  ASSERT_NE(banner->skippedButton(), nullptr);
  EXPECT_EQ(banner->skippedButton()->text(), "Why were 55 skipped?");
  banner->skippedButton()->click();
  EXPECT_TRUE(banner->showSkipped());
  EXPECT_EQ(banner->skippedButton()->text(), "Hide skipped");
  const QString list = banner->shownTexts().last();
  const QStringList lines = list.split('\n');
  // The button counts all 55 skipped items, but the opened list stops at 40 lines, item0 to
  // item39.
  ASSERT_EQ(lines.size(), 40);
  EXPECT_EQ(lines.first(), QString::fromUtf8("\u2022 /home/ann/item0: Recently changed."));
  EXPECT_EQ(lines.last(), QString::fromUtf8("\u2022 /home/ann/item39: Recently changed."));
  banner->emptyButton()->click();
  EXPECT_EQ(emptied, 1);

  // The first banner was left expanded; its replacement must not take that over.
  banner = std::make_unique<ResultBanner>(skippedResult(0, 2), nullptr);
  EXPECT_FALSE(banner->showSkipped());
  EXPECT_EQ(banner->skippedButton()->text(), "Why were 2 skipped?");
}

}  // namespace
}  // namespace orvane
