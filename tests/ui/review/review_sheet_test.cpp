/*
 * Tests the sheet that lists what is about to go to the Trash, from opening it over a set of paths
 * to the files and log records left behind. Paths go through the app state to the cleanup
 * coordinator, which inspects them into a plan, and the sheet shows that plan through a model with
 * passed and blocked rows. Rows are painted by a delegate, so clicks are aimed at rectangles the
 * delegate reports. A move needs both an included item and the ticked acknowledgement, and closing
 * the sheet cancels the plan. Names are shown escaped, while the raw bytes remain the key for
 * finding, moving and logging.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "cleanup/action_log_reader.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "support/ui_fixture.h"
#include "ui/review/review_delegate.h"
#include "ui/review/review_model.h"
#include "ui/review/review_sheet.h"

namespace orvane {
namespace {

using test::waitUntil;

class ReviewSheetTest : public ::testing::Test {
 protected:
  // Three folders that pass and two paths that do not exist.
  std::vector<std::string> fiveRequests() {
    std::vector<std::string> urls;
    for (const char* name : {"a", "b", "c"}) {
      // One file of 1,000 bytes per folder gives fixed numbers to check: two entries, the folder
      // and its file, and a logical size of 1 KB.
      fixture.tree.file(std::string(name) + "/data", std::string(1000, 'x'));
      urls.push_back(fixture.tree.path(name));
    }
    urls.push_back(fixture.tree.path("gone1"));
    urls.push_back(fixture.tree.path("gone2"));
    return urls;
  }

  // Starts a review of the paths and waits for its sheet, opening the main window first if there
  // is none. The check is an EXPECT because ASSERT can only be used in functions that return void.
  ReviewSheet& review(const std::vector<std::string>& urls) {
    if (!fixture.window) fixture.openWindow();
    fixture.state->reviewExplore(urls);
    EXPECT_TRUE(waitUntil([&] { return sheet() && sheet()->isVisible(); }));
    return *sheet();
  }
  // Null while no sheet is open. It reads through the window, so a window must have been opened
  // before.
  ReviewSheet* sheet() const { return fixture.window->reviewSheet(); }

  // The row of an item by its path bytes, and a click on its include box.
  QModelIndex rowOf(ReviewSheet& shown, const std::string& path) {
    // Compares the raw path bytes held under KeyRole and not the visible text, which is escaped
    // for unusual names. An invalid index means that no row has this path.
    ReviewModel& model = shown.model();
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.index(row).data(ReviewModel::KeyRole).toByteArray().toStdString() == path) return model.index(row);
    return {};
  }
  // Toggles a row the way a user does. The box is not a widget of its own, so the click goes to
  // the list's viewport at the spot where the delegate places the box.
  void clickInclude(ReviewSheet& shown, const std::string& path) {
    QListView* list = shown.list();
    const QRect row = list->visualRect(rowOf(shown, path));
    auto* delegate = static_cast<ReviewDelegate*>(list->itemDelegate());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, delegate->checkRect(row).center());
  }

  // Waits for the result and also for the coordinator to become idle, as one may come before the
  // other. A result from an earlier move would satisfy the first half at once, so it suits one
  // move per test.
  bool finished() {
    return waitUntil([&] { return fixture.state->lastResult().has_value() && !fixture.coordinator.busy(); });
  }
  std::vector<LogRecord> records(std::string_view action) {
    std::vector<LogRecord> found;
    // Looks at up to 1,000 records, and a log that cannot be read counts as having none.
    auto all = lastLogRecords(1000);
    if (all)
      for (const auto& record : *all)  // this test's tree only: one process may run every test
        if (record.action == action && isInside(record.path, fixture.tree.root())) found.push_back(record);
    return found;
  }

  test::UiFixture fixture{"sheet"};
};

TEST_F(ReviewSheetTest, OpensWithEveryItemIncludedAndMovesNothingUntilAcknowledged) {
  ReviewSheet& shown = review(fiveRequests());
  EXPECT_TRUE(shown.windowModality() == Qt::WindowModal);
  EXPECT_EQ(shown.countsLabel()->text(), QString::fromUtf8("3 passed the current checks \u00B7 2 blocked"));
  EXPECT_EQ(shown.model().selected().size(), 3u);
  EXPECT_FALSE(shown.acknowledgement()->isChecked());
  EXPECT_FALSE(shown.moveButton()->isEnabled());
  // As neither a default nor an auto-default button, it is not pressed by Return while the focus
  // is elsewhere in the sheet.
  EXPECT_FALSE(shown.moveButton()->isDefault() || shown.moveButton()->autoDefault());
  EXPECT_EQ(shown.moveButton()->text(), "Move 3 to Trash");
  // Row 0 is the section heading, so the first item is at row 1.
  EXPECT_EQ(shown.model().index(1).data(Qt::AccessibleTextRole).toString(), "Include a");
  EXPECT_TRUE(shown.model().index(1).data(Qt::AccessibleDescriptionRole).toString().endsWith(
      QStringLiteral("/a \u00b7 2 filesystem entries inspected \u00b7 1 KB logical size")))
      << shown.model().index(1).data(Qt::AccessibleDescriptionRole).toString().toStdString();

  shown.acknowledgement()->click();
  EXPECT_TRUE(shown.moveButton()->isEnabled());
  // With the acknowledgement ticked, leaving out all three items must disable the button again:
  // both conditions are needed at all times.
  for (const char* name : {"a", "b", "c"}) clickInclude(shown, fixture.tree.path(name));
  EXPECT_TRUE(shown.model().selected().empty());
  EXPECT_FALSE(shown.moveButton()->isEnabled());
  EXPECT_EQ(shown.selectionLabel()->text(), QString::fromUtf8("0 selected \u00B7 Zero KB logical size"));

  // Space on the current row includes it again.
  shown.list()->setCurrentIndex(rowOf(shown, fixture.tree.path("b")));
  QTest::keyClick(shown.list(), Qt::Key_Space);
  EXPECT_EQ(shown.model().selected(), std::set<std::string>{fixture.tree.path("b")});
  // The acknowledgement is still ticked from before, so including a single item is enough.
  EXPECT_TRUE(shown.moveButton()->isEnabled());

  // The folder button shows that row's own path.
  const QRect row = shown.list()->visualRect(rowOf(shown, fixture.tree.path("c")));
  auto* delegate = static_cast<ReviewDelegate*>(shown.list()->itemDelegate());
  QTest::mouseClick(shown.list()->viewport(), Qt::LeftButton, {}, delegate->folderRect(row).center());
  EXPECT_EQ(fixture.workspace.revealed, std::vector<std::string>{fixture.tree.path("c")});
}

// A screen reader hears which items are included and includes or leaves one out with the
// row's own action; section and blocked rows offer nothing to tick.
TEST_F(ReviewSheetTest, AScreenReaderReadsAndTogglesEachItemsInclusion) {
  ReviewSheet& shown = review(fiveRequests());
  QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(shown.list());
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->childCount(), shown.model().rowCount());
  QAccessibleInterface* b = nullptr;
  int items = 0;
  for (int number = 0; number < rows->childCount(); ++number) {
    QAccessibleInterface* row = rows->child(number);
    // Items are told apart from headings and blocked rows by the "Include " at the start of their
    // name. The checks below then expect a tick state and a toggle action on items alone.
    const bool item = row->text(QAccessible::Name).startsWith(QStringLiteral("Include "));
    SCOPED_TRACE(row->text(QAccessible::Name).toStdString());
    EXPECT_EQ(row->state().checkable, item);
    EXPECT_EQ(row->state().checked, item) << "every item starts included";
    EXPECT_EQ(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()), item);
    items += item;
    // This interface is used again after the loop. It must report the row's present state after
    // each toggle, not the one it had when it was fetched.
    if (row->text(QAccessible::Name) == QStringLiteral("Include b")) b = row;
  }
  EXPECT_EQ(items, 3);
  ASSERT_NE(b, nullptr);
  b->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_FALSE(b->state().checked);
  EXPECT_EQ(shown.model().selected(), (std::set<std::string>{fixture.tree.path("a"), fixture.tree.path("c")}));
  EXPECT_EQ(shown.moveButton()->text(), "Move 2 to Trash");
  b->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(b->state().checked);
  EXPECT_EQ(shown.moveButton()->text(), "Move 3 to Trash");
}

TEST_F(ReviewSheetTest, ReturnNeverMovesAndEveryWayOfClosingCancelsOnce) {
  // Created once for all three rounds. Nothing is moved in any of them, so the same folders serve
  // again.
  const auto urls = fiveRequests();
  struct Case {
    const char* how;
    std::function<void(ReviewSheet&)> close;
  } cases[] = {
      {"Escape", [](ReviewSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }},
      {"Cancel", [](ReviewSheet& s) { s.cancelButton()->click(); }},
      {"window manager", [](ReviewSheet& s) { s.close(); }},
  };
  for (const auto& c : cases) {
    ReviewSheet& shown = review(urls);
    shown.acknowledgement()->click();
    // Return is sent to the list, the box and the button in turn. The acknowledgement was ticked
    // before, so the move button is enabled and a press of Return would really start a move.
    for (QWidget* focus : std::initializer_list<QWidget*>{shown.list(), shown.acknowledgement(), shown.moveButton()}) {
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_Return);
    }
    EXPECT_TRUE(shown.isVisible()) << c.how;
    EXPECT_FALSE(fixture.coordinator.executing()) << c.how;

    int planChanges = 0;
    // Counting starts just before the sheet closes, so signals from preparing the review are not
    // included. The connection is cut by hand because the lambda writes to a local variable that
    // ends with this round.
    auto counting = QObject::connect(&fixture.coordinator, &CleanupCoordinator::planChanged, [&] { ++planChanges; });
    c.close(shown);
    QObject::disconnect(counting);
    EXPECT_FALSE(fixture.coordinator.busy()) << c.how;
    // Exactly one change: a close that cancelled twice, for example once for the key and once for
    // the closing window, would count two.
    EXPECT_EQ(planChanges, 1) << c.how;
    test::drainEvents();
    EXPECT_EQ(sheet(), nullptr) << c.how;
  }
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(existence(fixture.tree.path(name)).exists);
  EXPECT_TRUE(records("MOVE_INTENT").empty());
}

TEST_F(ReviewSheetTest, AClosedSheetNeverCancelsTheNextReviewWhoseSheetStartsFresh) {
  const auto urls = fiveRequests();
  ReviewSheet& first = review(urls);
  first.acknowledgement()->click();
  clickInclude(first, fixture.tree.path("a"));
  // No events are processed between this and the next review, so the first sheet may still be
  // waiting for its deletion while the second review is under way.
  QTest::keyClick(&first, Qt::Key_Escape);
  ReviewSheet& second = review(urls);
  EXPECT_NE(&first, &second);
  // Gives a leftover deletion of the first sheet its chance to run before the new plan is checked.
  test::drainEvents();
  EXPECT_TRUE(fixture.coordinator.plan().has_value()) << "the old sheet going away left the new plan alone";
  EXPECT_EQ(second.model().selected().size(), 3u);
  EXPECT_FALSE(second.acknowledgement()->isChecked());
}

TEST_F(ReviewSheetTest, OnlyBlockedPathsOfferNothingToMoveAndEscapeCancels) {
  ReviewSheet& shown = review({fixture.tree.path("gone1"), fixture.tree.path("gone2")});
  ReviewModel& model = shown.model();
  // Five rows: a heading, the line saying that nothing passed, a second heading and the two
  // blocked paths. The empty section keeps its heading and gets a line of text in place of items.
  ASSERT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.index(0).data().toString(), "Items in this review");
  EXPECT_EQ(model.index(1).data().toString(), "No items passed inspection. Nothing can be moved.");
  EXPECT_EQ(model.index(2).data().toString(), QString::fromUtf8("Blocked \u2014 no override"));
  EXPECT_EQ(model.index(3).data().toString().toStdString(), fixture.tree.path("gone1"));
  EXPECT_FALSE(model.index(3).data(ReviewModel::DetailRole).toString().isEmpty());
  // The acknowledgement alone does not enable the button, as there is no item to include.
  shown.acknowledgement()->click();
  EXPECT_FALSE(shown.moveButton()->isEnabled());
  QTest::keyClick(&shown, Qt::Key_Escape);
  EXPECT_FALSE(fixture.coordinator.busy());
  EXPECT_FALSE(fixture.coordinator.plan().has_value());
}

TEST_F(ReviewSheetTest, MovingTwoOfThreeHandsOnlyThoseTwoAndADoubleClickMovesEachOnce) {
  ReviewSheet& shown = review(fiveRequests());
  clickInclude(shown, fixture.tree.path("b"));
  shown.acknowledgement()->click();
  EXPECT_EQ(shown.moveButton()->text(), "Move 2 to Trash");
  // A double click, as the window system delivers it: two presses and two releases.
  QPushButton* move = shown.moveButton();
  // This first click already starts the move. The presses and releases after it must not start
  // another.
  QTest::mouseClick(move, Qt::LeftButton);
  QTest::mouseDClick(move, Qt::LeftButton);
  QTest::mouseRelease(move, Qt::LeftButton);
  ASSERT_TRUE(finished());
  EXPECT_EQ(fixture.state->lastResult()->moved, 2);
  // The two skipped entries are gone1 and gone2. Item b was unticked by the user and is neither
  // moved nor reported as skipped.
  EXPECT_EQ(fixture.state->lastResult()->skipped.size(), 2u) << "the blocked paths, not the unticked item";
  EXPECT_FALSE(existence(fixture.tree.path("a")).exists);
  EXPECT_TRUE(existence(fixture.tree.path("b")).exists);
  EXPECT_FALSE(existence(fixture.tree.path("c")).exists);
  EXPECT_TRUE(existence(trashFolder() + "/files/a").exists);
  EXPECT_TRUE(existence(trashFolder() + "/files/c").exists);
  // A multiset keeps duplicates, so a second intent for the same path would make the comparison
  // fail where a set would hide it.
  std::multiset<std::string> intents;
  for (const auto& record : records("MOVE_INTENT")) intents.insert(record.path);
  EXPECT_EQ(intents, (std::multiset<std::string>{fixture.tree.path("a"), fixture.tree.path("c")}));
  EXPECT_EQ(sheet(), nullptr);
}

TEST_F(ReviewSheetTest, NamesThatLieAreShownEscapedAndMovedByteForByte) {
  // Three kinds of misleading name: bytes that are not valid UTF-8, a line break, and a
  // right-to-left override. The last would make "txt.exe" display as "exe.txt", so that a program
  // looks like a text file.
  struct Case {
    std::string name;
    QString shown;
  } cases[] = {
      {"bad\xff\xfe", QStringLiteral("bad\\xff\\xfe")},
      {"two\nlines", QStringLiteral("two\\nlines")},
      {"evil\u202Etxt.exe", QStringLiteral("evil\\u202etxt.exe")},
  };
  std::vector<std::string> urls;
  for (const auto& c : cases) {
    fixture.tree.file(c.name + "/data", "x");
    urls.push_back(fixture.tree.path(c.name));
  }
  ReviewSheet& shown = review(urls);
  for (const auto& c : cases) {
    // The row is found by the raw bytes while its name and path are checked in escaped form, so
    // both must exist side by side in the model.
    const QModelIndex row = rowOf(shown, fixture.tree.path(c.name));
    ASSERT_TRUE(row.isValid()) << c.shown.toStdString();
    EXPECT_EQ(row.data(ReviewModel::NameRole).toString(), c.shown);
    EXPECT_TRUE(row.data(ReviewModel::PathRole).toString().endsWith(QLatin1Char('/') + c.shown));
  }
  shown.acknowledgement()->click();
  shown.moveButton()->click();
  ASSERT_TRUE(finished());
  EXPECT_EQ(fixture.state->lastResult()->moved, 3);
  std::set<std::string> logged;
  for (const auto& record : records("TRASHED")) logged.insert(record.path);
  for (const auto& c : cases) {
    // The Trash and the log are searched with the unescaped name. Had the shown text been used for
    // the move or the record, these lookups would fail.
    EXPECT_TRUE(existence(trashFolder() + "/files/" + c.name).exists) << c.shown.toStdString();
    EXPECT_TRUE(logged.contains(fixture.tree.path(c.name))) << c.shown.toStdString();
  }
}

TEST_F(ReviewSheetTest, PathsAndReasonsCanBeSelectedAndCopiedAndNamesInReasonsAreEscapedAsInPaths) {
  fixture.tree.file("kept/data", "x");
  // Only "kept" is created on disk. The other path does not exist, so it is blocked, and its name
  // has to appear inside the reason.
  const std::string kept = fixture.tree.path("kept"), gone = fixture.tree.path("gone\xff\u202E");
  ReviewSheet& shown = review({kept, gone});
  QListView* list = shown.list();
  const QString goneShown = QStringLiteral("gone\\xff\\u202e");
  QModelIndex blocked;
  for (int row = 0; row < shown.model().rowCount(); ++row)
    if (shown.model().index(row).data(ReviewModel::KindRole).toInt() == int(ReviewModel::Kind::blocked))
      blocked = shown.model().index(row);
  ASSERT_TRUE(blocked.isValid());
  EXPECT_TRUE(blocked.data(ReviewModel::PathRole).toString().endsWith(QLatin1Char('/') + goneShown));
  const QString reason = blocked.data(ReviewModel::DetailRole).toString();
  EXPECT_TRUE(reason.contains(goneShown)) << reason.toStdString();
  // U+FFFD is what decoding puts in place of an invalid byte, so its presence would mean that the
  // real byte was lost. U+202E would reorder the text of the reason itself.
  EXPECT_FALSE(reason.contains(QChar(0xFFFD)) || reason.contains(QChar(0x202E))) << reason.toStdString();

  // A double click on the row's text opens it as read-only text: select it, copy it.
  struct Case {
    QModelIndex row;
    QStringList lines;
  } cases[] = {
      {blocked, {blocked.data(ReviewModel::PathRole).toString(), reason}},
      {rowOf(shown, kept),
       {QStringLiteral("kept"), rowOf(shown, kept).data(ReviewModel::PathRole).toString(),
        rowOf(shown, kept).data(ReviewModel::DetailRole).toString()}},
  };
  auto openText = [&]() -> QPlainTextEdit* {  // a closed one is only hidden until deleted later
    for (auto* text : list->findChildren<QPlainTextEdit*>(QStringLiteral("rowText")))
      if (text->isVisible()) return text;
    return nullptr;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
    ASSERT_TRUE(c.row.isValid());
    const QRect rect = list->visualRect(c.row);
    // Aims at the horizontal middle, 12 pixels below the row's top edge. The selection count at
    // the end confirms that neither click hit an include box.
    const QPoint at(rect.center().x(), rect.top() + 12);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QPlainTextEdit* text = openText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(text->toPlainText(), c.lines.join(QLatin1Char('\n')));
    // Emptied first, so that the text found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    // Nothing is selected by the test before copying, yet the whole text is expected, so the
    // editor has to open with all of it selected.
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.lines.join(QLatin1Char('\n')));
    // The key goes to the text, which must consume it. If it reached the sheet, the sheet would
    // close and cancel the review.
    QTest::keyClick(text, Qt::Key_Escape);
    test::drainEvents();
    EXPECT_EQ(openText(), nullptr);
  }
  EXPECT_EQ(shown.model().selected().size(), 1u) << "opening the text changed no box";
  EXPECT_TRUE(shown.isVisible()) << "Escape closed only the text";
}

}  // namespace
}  // namespace orvane
