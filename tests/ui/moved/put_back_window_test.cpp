/*
 * Checks the way back out of the Trash, from the banner shown after a cleanup and from the list of
 * recently moved items. A test makes folders, moves them through the real review sheet, then asks
 * for a put-back and answers the question that comes first. The outcome is read from the disk, the
 * action log and the texts on screen. Work runs asynchronously, so cleanUp() and putBackDone()
 * must have finished before anything is compared.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

#include "cleanup/action_log_reader.h"
#include "cleanup/put_back.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "support/ui_fixture.h"
#include "ui/moved/moved_delegate.h"
#include "ui/moved/moved_model.h"
#include "ui/moved/moved_sheet.h"
#include "ui/quick_clean/quick_clean_view.h"
#include "ui/widgets/path_text.h"
#include "ui/window/result_banner.h"

namespace orvane {
namespace {

using test::drainEvents;
using test::waitUntil;

class PutBackWindowTest : public ::testing::Test {
 protected:
  // Moves each named folder (holding one file of its own bytes) through the review sheet.
  void cleanUp(const std::vector<std::string>& names) {
    // The move goes through the sheet and not straight to the coordinator, so the log and the
    // banner are filled as they would be for a user. The count is asserted because a skipped
    // folder would make later checks misleading.
    std::vector<std::string> urls;
    for (const auto& name : names) urls.push_back(fixture.tree.path(name));
    if (!fixture.window) fixture.openWindow();
    fixture.state->reviewExplore(urls);
    ASSERT_TRUE(waitUntil([&] { return fixture.window->reviewSheet() && fixture.window->reviewSheet()->isVisible(); }));
    fixture.window->reviewSheet()->acknowledgement()->click();
    fixture.window->reviewSheet()->moveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->lastResult().has_value() && !fixture.coordinator.busy(); }));
    ASSERT_EQ(fixture.state->lastResult()->moved, static_cast<std::ptrdiff_t>(names.size()));
    drainEvents();
  }
  // The file is filled with the first letter of its name, so restored contents show which folder
  // came back: "two\nlines" holds only 't'.
  std::string make(const std::string& name, std::size_t bytes) {
    return fixture.tree.file(name + "/data", std::string(bytes, name[0]));
  }
  // An unreadable file gives no value, which the tests take as "not put back".
  std::optional<std::string> contents(const std::string& name) {
    auto read = readWholeFile(fixture.tree.path(name + "/data"));
    return read ? std::optional(read.value()) : std::nullopt;
  }
  bool inTrash(const std::string& name) { return existence(trashFolder() + "/files/" + name).exists; }

  ResultBanner* banner() const { return fixture.window->quickClean()->resultBanner(); }
  QMessageBox* question() const { return fixture.window->putBackQuestion(); }
  // Needs an open question, since it is read without a check. Returns null when no button carries
  // exactly this text.
  QPushButton* answer(const char* text) const {
    for (QAbstractButton* button : question()->buttons())
      if (button->text() == QString::fromUtf8(text)) return qobject_cast<QPushButton*>(button);
    return nullptr;
  }
  // Waits for the work to end and the question to close, then drains events so that the banner and
  // lists are up to date.
  bool putBackDone() {
    return waitUntil([&] { return !fixture.coordinator.busy() && !question(); }) && (drainEvents(), true);
  }
  // Counts by action alone among the last 1,000 records. A log that cannot be read counts as 0.
  std::size_t logged(std::string_view action) {
    auto all = lastLogRecords(1000);
    return all ? static_cast<std::size_t>(std::count_if(all->begin(), all->end(),
                                                        [&](const LogRecord& r) { return r.action == action; }))
               : 0;
  }

  test::UiFixture fixture{"putback"};
};

TEST_F(PutBackWindowTest, TheBannerPutsBackWhatItsCleanupMovedOnlyAfterTheQuestion) {
  make("a", 1000);
  make("b", 3000);
  cleanUp({"a", "b"});
  ASSERT_NE(banner(), nullptr);
  ASSERT_NE(banner()->putBackButton(), nullptr);
  EXPECT_EQ(banner()->putBackButton()->text(), QString::fromUtf8("Put back\u2026"));

  // Cancel at the question puts nothing back.
  banner()->putBackButton()->click();
  ASSERT_NE(question(), nullptr);
  EXPECT_TRUE(question()->windowModality() == Qt::WindowModal);
  EXPECT_EQ(question()->text(), "Put back 2 items from the Trash?");
  EXPECT_EQ(question()->informativeText(),
            QString::fromUtf8("Each item goes back to the place it came from. Orvane never replaces anything: an "
                              "item whose place is taken stays in the Trash."));
  QTest::keyClick(question(), Qt::Key_Escape);
  drainEvents();
  EXPECT_EQ(question(), nullptr);
  // Gives a put-back started by mistake the time to finish. Without this wait the checks below
  // could pass simply because they ran too early.
  fixture.coordinator.waitForWork();
  drainEvents();
  EXPECT_FALSE(contents("a").has_value());
  EXPECT_TRUE(inTrash("a") && inTrash("b"));
  EXPECT_EQ(logged("RESTORED"), 0u);
  EXPECT_FALSE(fixture.state->lastPutBack().has_value());

  banner()->putBackButton()->click();
  ASSERT_NE(answer("Put back"), nullptr);
  answer("Put back")->click();
  ASSERT_TRUE(putBackDone());
  EXPECT_EQ(contents("a"), std::string(1000, 'a'));
  EXPECT_EQ(contents("b"), std::string(3000, 'b'));
  EXPECT_FALSE(inTrash("a") || inTrash("b"));
  EXPECT_EQ(logged("RESTORED"), 2u);
  ASSERT_NE(banner(), nullptr);
  // 1,000 and 3,000 bytes add up to the 4 KB in the text.
  EXPECT_TRUE(banner()->shownTexts().contains("Put back 2 items (4 KB).")) << banner()->shownTexts().join('|').toStdString();
  EXPECT_EQ(banner()->putBackButton(), nullptr) << "nothing of that cleanup is left in the Trash";
}

// The place of "a" is taken by a plain file before the put-back. One refusal must not stop the
// other item, and the newer file must survive unchanged.
TEST_F(PutBackWindowTest, ATakenPlaceIsRefusedWithItsSentenceAndTheRestComesBack) {
  make("a", 1000);
  make("b", 2000);
  cleanUp({"a", "b"});
  // Something new now stands where "a" was; it must stay as it is.
  fixture.tree.file("a", "newer");

  banner()->putBackButton()->click();
  answer("Put back")->click();
  ASSERT_TRUE(putBackDone());
  EXPECT_EQ(contents("b"), std::string(2000, 'b'));
  EXPECT_EQ(readWholeFile(fixture.tree.path("a")).value(), "newer");
  EXPECT_TRUE(inTrash("a"));
  const QStringList shown = banner()->shownTexts();
  // Only what really came back is counted: "b" with its 2,000 bytes.
  EXPECT_TRUE(shown.contains("Put back 1 item (2 KB).")) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.contains(displayedPath(sentences::placeTaken(fixture.tree.path("a")))))
      << shown.join('|').toStdString();

  // What is left of the cleanup can be tried again, and only that.
  ASSERT_NE(banner()->putBackButton(), nullptr);
  banner()->putBackButton()->click();
  // The first question covered two items; now that "b" is back, only "a" is offered.
  EXPECT_EQ(question()->text(), "Put back 1 item from the Trash?");
  QTest::keyClick(question(), Qt::Key_Escape);
}

TEST_F(PutBackWindowTest, RecentlyMovedPutsBackTheItemOfTheClickedRowAndWaitsWhileBusy) {
  make("a", 1000);
  // A line break in a name would split the row, so the list must show it as the two characters \n
  // while the item keeps the real path.
  make("two\nlines", 2000);
  cleanUp({"a", "two\nlines"});
  const std::string odd = fixture.tree.path("two\nlines");

  fixture.window->movedAction()->trigger();
  MovedSheet* sheet = fixture.window->movedSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->windowModality() == Qt::WindowModal);
  MovedModel& model = sheet->model();
  ASSERT_TRUE(waitUntil([&] { return model.rowCount() == 2; }));
  drainEvents();
  // The order of the rows is not assumed; the row is found by the original path of its item.
  int oddRow = -1;
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.item(model.index(row).data(MovedModel::KeyRole).toByteArray())->original == odd) oddRow = row;
  ASSERT_GE(oddRow, 0);
  const QModelIndex index = model.index(oddRow);
  EXPECT_EQ(index.data(MovedModel::NameRole).toString(), QStringLiteral("two\\nlines"));
  EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), displayedPath(odd));

  QListView* list = sheet->list();
  auto* delegate = static_cast<MovedDelegate*>(list->itemDelegate());
  // The button is painted by the delegate and is no widget of its own, so its place is worked out
  // from the row's rectangle and clicked through the viewport.
  const QPoint button = delegate->buttonRect(list->visualRect(index)).center();

  // While a review runs, neither the list nor the question moves anything.
  std::promise<void> release = fixture.holdBusy();
  // The coordinator stays busy until the promise is fulfilled. Draining lets the sheet hear of it
  // and disable its list.
  drainEvents();
  EXPECT_FALSE(list->isEnabled());
  fixture.window->confirmPutBack({*model.item(index.data(MovedModel::KeyRole).toByteArray())}, false, sheet);
  EXPECT_EQ(question(), nullptr);
  // Refusing the question is one guard and the coordinator's own refusal another, so a caller that
  // skips the question is turned away too.
  EXPECT_FALSE(fixture.coordinator.putBack({*model.item(index.data(MovedModel::KeyRole).toByteArray())}, nullptr));
  // The held review is cancelled before it is released, so it ends without moving anything and the
  // list can be used again.
  fixture.coordinator.cancelReview();
  release.set_value();
  drainEvents();
  ASSERT_TRUE(list->isEnabled());

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button);
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(question()->text(), "Put back 1 item from the Trash?");
  answer("Put back")->click();
  ASSERT_TRUE(putBackDone());
  EXPECT_EQ(contents("two\nlines"), std::string(2000, 't'));
  EXPECT_TRUE(inTrash("a")) << "only the clicked row's item";
  EXPECT_EQ(sheet->outcomeLabel()->text(), "Put back 1 item (2 KB).");
  EXPECT_TRUE(sheet->refusedArea()->isHidden());
  // The sheet stays open and reads its list again, so the restored row disappears a little later.
  ASSERT_TRUE(waitUntil([&] { return model.rowCount() == 1; }));
  EXPECT_EQ(model.item(model.index(0).data(MovedModel::KeyRole).toByteArray())->original, fixture.tree.path("a"));

  // The banner of that cleanup now offers only what is still in the Trash.
  sheet->doneButton()->click();
  drainEvents();
  ASSERT_NE(banner()->putBackButton(), nullptr);
  banner()->putBackButton()->click();
  // The banner was made for two items. One came back through the other window, so its question
  // must count what is in the Trash now.
  EXPECT_EQ(question()->text(), "Put back 1 item from the Trash?");
  answer("Put back")->click();
  ASSERT_TRUE(putBackDone());
  EXPECT_EQ(contents("a"), std::string(1000, 'a'));

  // With nothing left, the list says so.
  fixture.window->showMovedSheet();
  // The sheet fills its list after opening, so the empty message has to be waited for.
  ASSERT_TRUE(waitUntil([&] { return fixture.window->movedSheet()->emptyLabel()->isVisible(); }));
  EXPECT_EQ(fixture.window->movedSheet()->emptyLabel()->text(), "Nothing Orvane moved is still in the Trash.");
}

}  // namespace
}  // namespace orvane
