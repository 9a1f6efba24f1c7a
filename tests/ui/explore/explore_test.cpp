#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "cleanup/action_log_reader.h"
#include "cleanup/execution.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/file_uri.h"
#include "support/ui_fixture.h"
#include "ui/explore/entries_model.h"
#include "ui/explore/entry_delegate.h"
#include "ui/explore/explore_view.h"
#include "ui/explore/trash_panel.h"
#include "ui/review/review_model.h"
#include "ui/review/review_sheet.h"
#include "ui/widgets/drops.h"
#include "ui/widgets/row_list_view.h"
#include "ui/window/main_window.h"

namespace orvane {
namespace {

using test::drainEvents;
using test::waitUntil;

// Each entry ends with CRLF, as text/uri-list requires, so several results can simply be joined
// into one payload with several items.
QByteArray uriLine(const std::string& path) { return QByteArray::fromStdString(fileUri(path)) + "\r\n"; }

// A drop of text/uri-list bytes onto a widget, as the window system delivers it.
void drop(QWidget* target, const QByteArray& payload, bool release = true) {
  // The events only point at this object. sendEvent() delivers synchronously, so a local that
  // lives until the function returns outlasts both of them.
  UriListMimeData data(payload);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // Stopping after the enter event leaves the drag hanging over the widget, which lets a test look
  // at the hover state before anything is dropped.
  if (!release) return;
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
}

class ExploreTest : public ::testing::Test {
 protected:
  // Opens the window on first use, so a test can prepare its files or grants beforehand. After
  // fixture.window.reset() the next call builds a new window, so references taken from the old one
  // must not be kept.
  ExploreView& view() {
    if (!fixture.window) {
      fixture.openWindow();
      fixture.window->setTab(2);
    }
    return *fixture.window->explore();
  }
  // Waits for the scan to end and then drains the event queue, so that updates still queued reach
  // the widgets before a test reads them. The comma expression makes the result true after
  // draining; when the wait times out, nothing is drained and the result is false.
  bool measured() {
    return waitUntil([&] { return !fixture.state->scanning(); }) && (drainEvents(), true);
  }
  // The window has to exist before the state opens the folder, hence the call to view(). A failed
  // ASSERT here returns from this helper only, and the calling test goes on with the failure
  // recorded.
  void open(const std::string& folder) {
    view();
    fixture.state->open(folder);
    ASSERT_TRUE(measured());
  }
  // Reads the names in model order, so comparing the result with a list checks the sorting as well
  // as the content.
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    for (int row = 0; row < view().model().rowCount(); ++row)
      names.emplace_back(lastComponent(view().model().index(row).data(EntriesModel::IdRole).toByteArray().toStdString()));
    return names;
  }
  // The rectangle is in viewport coordinates, so clicks at its centre must be sent to the list's
  // viewport. It describes the layout at this moment: after a reload the same point may belong to
  // another row. A path without a row records a failure and gives an empty rectangle.
  QRect rowRect(const std::string& path) {
    for (int row = 0; row < view().model().rowCount(); ++row) {
      const QModelIndex index = view().model().index(row);
      if (index.data(EntriesModel::IdRole).toByteArray().toStdString() == path) return view().list()->visualRect(index);
    }
    ADD_FAILURE() << "no row for " << path;
    return {};
  }
  const Entry* entry(const std::string& path) { return view().model().entry(QByteArray::fromStdString(path)); }
  // The sheet appears some time after a review is asked for, so this polls for one that is both
  // present and visible. It returns null on a timeout, and callers must assert on that before
  // using it.
  ReviewSheet* sheet() {
    return waitUntil([&] { return fixture.window->reviewSheet() && fixture.window->reviewSheet()->isVisible(); })
               ? fixture.window->reviewSheet()
               : nullptr;
  }
  // The model also holds rows that are not items, so rows are filtered by kind. What is returned
  // are the raw path bytes kept as the row key, not the text shown for them.
  std::vector<std::string> sheetItems(ReviewSheet& shown) {
    std::vector<std::string> items;
    for (int row = 0; row < shown.model().rowCount(); ++row) {
      const QModelIndex index = shown.model().index(row);
      if (index.data(ReviewModel::KindRole).toInt() == static_cast<int>(ReviewModel::Kind::item))
        items.push_back(index.data(ReviewModel::KeyRole).toByteArray().toStdString());
    }
    return items;
  }

  test::UiFixture fixture{"explore"};
};

// Goes from the bare start screen through a refused and a granted request for the home folder, and
// ends with a folder picked by hand. The picker has no answer at first, which stands for the
// refusal.
TEST_F(ExploreTest, TheStartScreenOffersXcodeOnlyWhereItsFolderExists) {
  EXPECT_TRUE(view().showsStart());
  EXPECT_TRUE(view().scanHomeButton()->isVisible());
  EXPECT_FALSE(view().scanXcodeButton()->isVisible());
  EXPECT_TRUE(view().chooseButton()->isVisible());
  // Dropping the window makes the next view() build a fresh start screen, this time with the Xcode
  // folder already on disk.
  fixture.window.reset();
  ASSERT_TRUE(createFolders(homeFolder() + "/Library/Developer"));
  EXPECT_TRUE(view().scanXcodeButton()->isVisible());
  std::filesystem::remove_all(homeFolder() + "/Library");

  // Home is not granted: the button asks for it, and a refusal opens nothing.
  view().scanHomeButton()->click();
  EXPECT_EQ(fixture.picker.asked.size(), 1u);
  EXPECT_TRUE(view().showsStart());
  fixture.picker.answer = homeFolder();
  view().scanHomeButton()->click();
  EXPECT_EQ(fixture.state->stack(), (std::vector<std::string>{homeFolder()}));
  EXPECT_FALSE(view().showsStart());
  ASSERT_EQ(view().crumbs().size(), 1u);
  EXPECT_EQ(view().crumbs()[0]->text(), "Home");
  // The house button empties the whole stack, whereas a crumb only cuts it back to its own level.
  view().houseButton()->click();
  EXPECT_TRUE(view().showsStart());
  EXPECT_TRUE(fixture.state->stack().empty());

  fixture.picker.answer = fixture.tree.folder("chosen");
  view().chooseButton()->click();
  // The second element of a recorded request is the prompt, checked here so that the wording shown
  // to the user cannot change unnoticed.
  EXPECT_EQ(std::get<1>(fixture.picker.asked.back()), "Choose a folder or drive for Orvane to look at.");
  EXPECT_EQ(fixture.state->stack(), (std::vector<std::string>{fixture.tree.path("chosen")}));
}

TEST_F(ExploreTest, CrumbsReadHomeOnlyForTheHomeFolder) {
  // "Home" depends on the full path and not on the last name: a folder below Projects that is
  // called the same as the home folder keeps its own name, while the home path with a trailing
  // slash still counts as home.
  const std::string home = homeFolder();
  const std::string name(lastComponent(home));
  EXPECT_EQ(crumbTitles({home, home + "/Projects", home + "/Projects/" + name, home + "/"}),
            (std::vector<QString>{"Home", "Projects", QString::fromStdString(name), "Home"}));
  // A byte that is not valid UTF-8 appears as a visible escape, so the single byte 0xff turns into
  // the four characters \xff.
  EXPECT_EQ(crumbTitles({"/media/ann/Backup", "/media/ann/Backup/bad\xff"}),
            (std::vector<QString>{"Backup", "bad\\xff"}));
}

TEST_F(ExploreTest, AnEmptyFolderHasNoRowsAndZeroKBHere) {
  open(fixture.tree.folder("empty"));
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(view().totalLabel()->text(), "Zero KB here");
  ASSERT_EQ(view().crumbs().size(), 1u);
  EXPECT_EQ(view().crumbs()[0]->text(), QString::fromStdString(std::string(lastComponent(fixture.tree.path("empty")))));
}

// A keep verdict blocks the review of a folder but not the way into it. The test tries the row's
// review button, its menu and a plain click in turn, with the stack showing whether any of them
// navigated.
TEST_F(ExploreTest, AKeepFolderCanBeEnteredButNotReviewedAndFilesAndPackagesIgnoreClicks) {
  fixture.tree.file("repo/.git/HEAD", "ref: refs/heads/main\n");
  fixture.tree.file("repo/notes.txt", std::string(5000, 'x'));
  fixture.tree.file("repo/App.app/Contents/Info.plist", "x");
  open(fixture.tree.path("repo"));
  const std::string git = fixture.tree.path("repo/.git");
  ASSERT_NE(entry(git), nullptr);
  EXPECT_EQ(entry(git)->info.verdict, Verdict::keep);
  EXPECT_FALSE(reviewable(*entry(git)));

  // The review button of a keep row does nothing; its menu item is disabled.
  QWidget* viewport = view().list()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, view().delegate()->reviewRect(rowRect(git)).center());
  // Both checks are needed: the sheet opens late, so its absence right after the click proves
  // little, while a busy coordinator would already give away a review that had started.
  EXPECT_EQ(fixture.window->reviewSheet(), nullptr);
  EXPECT_FALSE(fixture.coordinator.busy());
  // The event carries the point twice, in viewport coordinates to find the row and in global ones
  // to place the menu.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, rowRect(git).center(), viewport->mapToGlobal(rowRect(git).center()));
  QApplication::sendEvent(viewport, &menu);
  ASSERT_NE(view().menu(), nullptr);
  const auto actions = view().menu()->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), "Show in File Manager");
  EXPECT_EQ(actions[1]->text(), QString::fromUtf8("Review move to Trash\u2026"));
  EXPECT_FALSE(actions[1]->isEnabled());
  // The fixture's workspace records the path it was asked to show, which makes the action
  // checkable by its argument.
  actions[0]->trigger();
  EXPECT_EQ(fixture.workspace.revealed, (std::vector<std::string>{git}));
  view().menu()->close();

  // A file and a package ignore the click.
  for (const char* name : {"notes.txt", "App.app"}) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowRect(fixture.tree.path(std::string("repo/") + name)).center());
    // A size of 1 also confirms that the earlier click on the review button of the keep row did
    // not fall through and enter .git.
    EXPECT_EQ(fixture.state->stack().size(), 1u) << name;
  }
  QTest::mouseClick(viewport, Qt::LeftButton, {}, rowRect(git).center());
  EXPECT_EQ(fixture.state->stack(), (std::vector<std::string>{fixture.tree.path("repo"), git}));
  ASSERT_TRUE(measured());
  EXPECT_EQ(rows(), (std::vector<std::string>{"HEAD"}));
  // Back through the first crumb.
  ASSERT_EQ(view().crumbs().size(), 2u);
  EXPECT_TRUE(view().crumbs()[1]->font().bold());
  // Clicking a crumb drops the levels behind it: the stack of repo and .git shrinks to repo alone.
  view().crumbs()[0]->click();
  EXPECT_EQ(fixture.state->stack(), (std::vector<std::string>{fixture.tree.path("repo")}));
}

TEST_F(ExploreTest, FileIconsComeFromTheNameAlone) {
  // The paths need not exist, since an icon is chosen from the name and the two flags. The flags
  // come before the extension: photo.png with the first flag set gets the folder icon, and with
  // both flags set App.app gets the package icon.
  struct Case {
    Entry entry;
    QString icon;
  } cases[] = {
      {{"/x/photo.png", false, false, -1, {}}, "image-png"},
      {{"/x/song.mp3", false, false, -1, {}}, "audio-mpeg"},
      {{"/x/archive.tar.gz", false, false, -1, {}}, "application-x-compressed-tar"},
      {{"/x/bad\xff.txt", false, false, -1, {}}, "text-plain"},
      {{"/x/no-such-file-anywhere", false, false, -1, {}}, "application-octet-stream"},
      {{"/x/photo.png", true, false, -1, {}}, "folder"},
      {{"/x/App.app", true, true, -1, {}}, "package-x-generic"},
  };
  for (const auto& c : cases) EXPECT_EQ(iconNameFor(c.entry), c.icon) << c.entry.url;
}

// Rows are sorted by size, so a reload between press and release can put another entry under a
// pointer that has not moved. What was pressed must decide the action, for entering a folder, for
// dragging and for the review button alike.
TEST_F(ExploreTest, ARowActsOnThePressedEntryWhenSizesReorderTheRowsBeforeTheRelease) {
  fixture.tree.file("big/data", std::string(400'000, 'x'));
  fixture.tree.file("small/data", std::string(40'000, 'x'));
  const std::string big = fixture.tree.path("big"), small = fixture.tree.path("small");
  open(fixture.tree.root());
  ASSERT_EQ(rows(), (std::vector<std::string>{"big", "small"}));
  QWidget* viewport = view().list()->viewport();
  // Taken once, before any reordering, and reused as a fixed screen position that first belongs to
  // "small" and later to "big".
  const QPoint smallRow = rowRect(small).center();

  // Press on "small"; new sizes put "big" in its place before the release.
  auto reorder = [&] {
    // 40,000 bytes plus 900,000 make 940,000, more than the 400,000 of "big", so the reload swaps
    // the two rows. The assertions that follow make sure the swap really happened under the
    // pointer; without it the test would prove nothing.
    fixture.tree.appendTo(small + "/data", std::string(900'000, 'x'));
    fixture.state->reload();
    ASSERT_TRUE(measured());
    ASSERT_EQ(rows(), (std::vector<std::string>{"small", "big"}));
    ASSERT_EQ(view().list()->idAt(smallRow).toStdString(), big);
  };
  QTest::mousePress(viewport, Qt::LeftButton, {}, smallRow);
  reorder();
  // The drag payload is the pressed entry's too.
  std::unique_ptr<QMimeData> payload(view().list()->pressedPayload());
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(droppedPaths(payload.get()), (std::vector<std::string>{small}));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, smallRow);
  EXPECT_EQ(fixture.state->stack(), (std::vector<std::string>{fixture.tree.root(), small}));

  // The review button: press on "big"'s, reorder, release: "big" is reviewed.
  fixture.state->navigate(0);
  ASSERT_TRUE(measured());
  // "big" grows to 2,400,000 bytes against 940,000 for "small", but the rows keep their order
  // until reload() is called. The press therefore still lands on "big" in the second row.
  fixture.tree.appendTo(big + "/data", std::string(2'000'000, 'x'));
  // The point is named after the row that will be there at the release: after the reload this
  // position belongs to "small", yet the review must be for "big".
  const QPoint smallButton = view().delegate()->reviewRect(rowRect(big)).center();  // "big" is second now
  QTest::mousePress(viewport, Qt::LeftButton, {}, smallButton);
  fixture.state->reload();
  ASSERT_TRUE(measured());
  ASSERT_EQ(rows(), (std::vector<std::string>{"big", "small"}));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, smallButton);
  ReviewSheet* shown = sheet();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(sheetItems(*shown), (std::vector<std::string>{big}));
  shown->cancelButton()->click();
}

// Entering on the first click changes the rows while the user's second click is still on its way.
// That second press must not enter the folder which has just appeared under the pointer.
TEST_F(ExploreTest, ADoubleClickOnAFolderEntersExactlyOneLevel) {
  // Each folder's only child sits where its parent's row was, under the pointer.
  fixture.tree.file("inner/deeper/deepest/data", std::string(5000, 'x'));
  open(fixture.tree.root());
  QWidget* viewport = view().list()->viewport();
  const QPoint at = rowRect(fixture.tree.path("inner")).center();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  ASSERT_TRUE(measured());
  // These two assertions secure the setup: the new listing is there and "deeper" lies exactly at
  // the old point, so a second press taken at face value would go down another level.
  ASSERT_EQ(rows(), (std::vector<std::string>{"deeper"}));
  ASSERT_EQ(view().list()->idAt(at).toStdString(), fixture.tree.path("inner/deeper"));
  // The second press of the double click arrives after the new listing.
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  ASSERT_TRUE(measured());
  EXPECT_EQ(fixture.state->stack(), (std::vector<std::string>{fixture.tree.root(), fixture.tree.path("inner")}));

  // A later single click on the new row still enters it.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  // Root, inner and deeper make three levels, which shows that only the second half of a double
  // click is ignored and that the row has not become deaf to clicks.
  EXPECT_EQ(fixture.state->stack().size(), 3u);
}

TEST_F(ExploreTest, ReturnAndTheMenuKeysActOnTheCurrentRow) {
  // The sizes fix the row numbers used below: 5,000 bytes put inner at index 0 and 500 bytes put
  // file.bin at index 1.
  fixture.tree.file("inner/data", std::string(5000, 'x'));
  fixture.tree.file("file.bin", std::string(500, 'x'));
  open(fixture.tree.root());
  RowListView* list = view().list();
  list->setFocus();
  list->setCurrentIndex(view().model().index(1));  // file.bin
  for (const auto& key : {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
    QTest::keyClick(list, key.key(), key.keyboardModifiers());
    ASSERT_NE(view().menu(), nullptr);
    // Action 1 is the review entry, after the one that shows the item in the file manager.
    view().menu()->actions()[1]->trigger();
    ReviewSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(sheetItems(*shown), (std::vector<std::string>{fixture.tree.path("file.bin")}));
    shown->cancelButton()->click();
    // The next key can only be tried once the coordinator is idle and the old sheet is gone.
    // Otherwise sheet() could return the sheet of the previous round.
    ASSERT_TRUE(waitUntil([&] { return !fixture.coordinator.busy() && !fixture.window->reviewSheet(); }));
  }
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(fixture.state->stack().size(), 1u) << "a file is not entered";
  list->setCurrentIndex(view().model().index(0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(fixture.state->stack(), (std::vector<std::string>{fixture.tree.root(), fixture.tree.path("inner")}));
}

TEST_F(ExploreTest, ANewFolderNeverShowsRowsOfTheOldOne) {
  // Two hundred entries give the first folder a longer listing, so that it may still be under way
  // when the second folder is opened directly after it.
  for (int k = 0; k < 200; ++k) fixture.tree.file("a/f" + std::to_string(k), "x");
  fixture.tree.file("b/only", "x");
  view();
  fixture.state->open(fixture.tree.path("a"));
  fixture.state->open(fixture.tree.path("b"));
  bool foreign = false;
  // Rows are checked at each change signal and not just at the end, because a row of the old
  // folder could show up briefly and be gone again before the scan finishes.
  QObject::connect(fixture.state.get(), &AppState::entriesChanged, [&] {
    for (const std::string& name : rows()) foreign |= name != "only";
  });
  ASSERT_TRUE(measured());
  EXPECT_FALSE(foreign);
  EXPECT_EQ(rows(), (std::vector<std::string>{"only"}));
}

TEST_F(ExploreTest, DropsOnTheFolderAreaOpenTheFirstFolderOrAFilesParent) {
  const std::string one = fixture.tree.folder("one"), two = fixture.tree.folder("two");
  const std::string file = fixture.tree.file("two/readme.txt", "x");
  // A second tree apart from the fixture's own one, used to show that dropping a folder also
  // grants access to it.
  test::FixtureTree outside("outside", test::testRoot());
  view();
  // An empty "opened" means the payload must be refused and the stack stay empty. With several
  // folders the first line wins, whatever the names: two followed by one opens two.
  struct Case {
    const char* what;
    QByteArray payload;
    std::optional<std::string> opened;
  } cases[] = {
      {"a folder", uriLine(one), one},
      {"a file opens its folder", uriLine(file), two},
      {"several folders open the first", uriLine(two) + uriLine(one), two},
      {"a web address", "https://example.com/one\r\n", std::nullopt},
      {"another host", "file://server/" + QByteArray::fromStdString(one) + "\r\n", std::nullopt},
      {"a relative URI", "file:one\r\n", std::nullopt},
      {"an escaped NUL", QByteArray::fromStdString(fileUri(one)) + "%00x\r\n", std::nullopt},
      {"a broken escape", QByteArray::fromStdString(fileUri(one)) + "%G1\r\n", std::nullopt},
      {"only a comment", "# " + uriLine(one), std::nullopt},
      {"outside the grants: granted by the drop", uriLine(outside.root()), outside.root()},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty stack, otherwise a refused drop would still show the folder
    // opened by the case before it.
    fixture.state->close();
    drop(&view(), c.payload);
    // The highlight has to go away after refused drops too, not just after those that open
    // something.
    EXPECT_FALSE(view().start()->hover()) << c.what;
    if (c.opened) EXPECT_EQ(fixture.state->stack(), std::vector<std::string>{*c.opened}) << c.what;
    else EXPECT_TRUE(fixture.state->stack().empty()) << c.what;
  }
  EXPECT_TRUE(GrantedPaths::shared().contains(outside.root()));
  ASSERT_TRUE(measured());
}

// Unlike the folder area, which opens one folder, the Trash panel takes the whole list. The items
// must reach the sheet in the order of the payload.
TEST_F(ExploreTest, TheTrashPanelReviewsEverythingDroppedAndRefusesMoreThanAThousand) {
  const std::string a = fixture.tree.file("a.bin", "x"), b = fixture.tree.file("b.bin", "y");
  view();
  drop(view().trashPanel(), "https://example.com/x\r\n");
  EXPECT_FALSE(fixture.coordinator.busy()) << "nothing local: no review";
  drop(view().trashPanel(), uriLine(a), false);
  EXPECT_TRUE(view().trashPanel()->hover());
  drop(view().trashPanel(), uriLine(a) + uriLine(b));
  EXPECT_FALSE(view().trashPanel()->hover());
  ReviewSheet* shown = sheet();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(sheetItems(*shown), (std::vector<std::string>{a, b}));
  shown->cancelButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !fixture.coordinator.busy() && !fixture.window->reviewSheet(); }));

  QByteArray many;
  // 1,001 lines are one more than the panel accepts. The paths are never created on disk, as the
  // count alone has to decide.
  for (int k = 0; k < 1001; ++k) many += uriLine(fixture.tree.path("n" + std::to_string(k)));
  drop(view().trashPanel(), many);
  shown = sheet();
  ASSERT_NE(shown, nullptr);
  // The list is refused as a whole and not cut down to the first thousand: the sheet holds no item
  // rows, only a row whose path reads "Selection".
  EXPECT_TRUE(sheetItems(*shown).empty());
  bool refused = false;
  for (int row = 0; row < shown->model().rowCount(); ++row)
    refused |= shown->model().index(row).data(ReviewModel::PathRole).toString() == "Selection";
  EXPECT_TRUE(refused);
  shown->cancelButton()->click();
}

TEST_F(ExploreTest, ANameThatIsNotUtf8IsDraggedOutAsItsExactBytesAndMovedByThem) {
  // The bytes 0xe9 and 0xff do not form valid UTF-8 here, so any detour of the path through a
  // QString would change them and the file would no longer be found.
  const std::string odd = fixture.tree.file("caf\xe9 \xff.log", std::string(3000, 'x'));
  open(fixture.tree.root());
  QTest::mousePress(view().list()->viewport(), Qt::LeftButton, {}, rowRect(odd).center());
  // The payload exists for the pressed entry, so it is fetched between press and release. The
  // caller owns the returned object.
  std::unique_ptr<QMimeData> payload(view().list()->pressedPayload());
  QTest::mouseRelease(view().list()->viewport(), Qt::LeftButton, {}, rowRect(odd).center());
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->data(QString::fromLatin1(kUriListType)).toStdString(), fileUri(odd) + "\r\n");
  EXPECT_EQ(droppedPaths(payload.get()), (std::vector<std::string>{odd}));

  // Dropped on the Trash panel, reviewed and moved: the log names the same bytes.
  drop(view().trashPanel(), payload->data(QString::fromLatin1(kUriListType)));
  ReviewSheet* shown = sheet();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(sheetItems(*shown), (std::vector<std::string>{odd}));
  // The acknowledgement is ticked before the move button is clicked.
  shown->acknowledgement()->click();
  shown->moveButton()->click();
  // A result alone is not enough: the coordinator must be idle as well before the disk, the log
  // and the labels are compared.
  ASSERT_TRUE(waitUntil([&] { return fixture.state->lastResult().has_value() && !fixture.coordinator.busy(); }));
  ASSERT_TRUE(measured());
  EXPECT_EQ(fixture.state->lastResult()->moved, 1);
  EXPECT_FALSE(existence(odd).exists);
  EXPECT_TRUE(existence(trashFolder() + "/files/" + std::string(lastComponent(odd))).exists);
  auto records = lastLogRecords(100);
  ASSERT_TRUE(records);
  std::vector<std::string> trashed;
  for (const auto& record : *records)  // the log of this test's tree only
    if (record.action == "TRASHED" && isInside(record.path, fixture.tree.root())) trashed.push_back(record.path);
  EXPECT_EQ(trashed, (std::vector<std::string>{odd}));
  // The panel and the folder area tell what happened; the folder was listed again.
  EXPECT_TRUE(view().trashPanel()->lastTrashedLabel()->isVisible());
  EXPECT_EQ(view().trashPanel()->lastTrashedLabel()->text().toStdString(), *fixture.state->lastTrashed());
  EXPECT_TRUE(view().resultLabel()->isVisible());
  // The odd file was the only entry of the tree, so the new listing is empty.
  EXPECT_TRUE(rows().empty());
}

TEST_F(ExploreTest, AReviewWithBlockedItemsListsThemUnderTheSummary) {
  // The .git folder added inside makes "kept" a blocked item, while loose.bin can be moved. One
  // review thus yields both a moved and a skipped item.
  const std::string kept = fixture.tree.file("kept/data", std::string(2000, 'x'));
  fixture.tree.file("kept/.git/HEAD", "x");
  const std::string loose = fixture.tree.file("loose.bin", std::string(2000, 'x'));
  open(fixture.tree.root());
  fixture.state->reviewExplore({loose, fixture.tree.path("kept")});
  ReviewSheet* shown = sheet();
  ASSERT_NE(shown, nullptr);
  shown->acknowledgement()->click();
  shown->moveButton()->click();
  ASSERT_TRUE(waitUntil([&] { return fixture.state->lastResult().has_value() && !fixture.coordinator.busy(); }));
  ASSERT_TRUE(measured());
  EXPECT_EQ(view().resultLabel()->text().toStdString(), summaryText(*fixture.state->lastResult()));
  ASSERT_TRUE(view().blockedToggle()->isVisible());
  EXPECT_EQ(view().blockedToggle()->text(), "Blocked items");
  // The list of blocked items starts folded and opens on the first click on its toggle.
  EXPECT_FALSE(view().blockedList()->isVisible());
  view().blockedToggle()->click();
  EXPECT_TRUE(view().blockedList()->isVisible());
  const auto& skipped = fixture.state->lastResult()->skipped;
  ASSERT_EQ(skipped.size(), 1u);
  // Each skipped item is written as its path, a colon and the reason; with one item the text is
  // exactly that line.
  EXPECT_EQ(view().blockedList()->toPlainText().toStdString(), fixture.tree.path("kept") + ": " + skipped[0].reason);
  EXPECT_EQ(rows(), (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace orvane
