/*
 * Tests the build-files view in a real window over real folders: what a scan lists, what can be
 * selected, and how chips, drops, the keyboard and a screen reader act on it. Most tests lay out
 * projects and set the locations first, then open the window, scan and wait, because scans and
 * drive reads finish on other threads. Findings are named by project folder, so expectations do
 * not depend on generated ids. Layout and palette tests measure real widgets and rendered pixels
 * instead of fixed positions.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <set>
#include <filesystem>

#include "cleanup/action_log_reader.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "services/growth_history.h"
#include "services/growth_store.h"
#include "services/ignored_items.h"
#include "ui/access/access_sheet.h"
#include "platform/file_uri.h"
#include "support/blocking_volumes.h"
#include "support/contrast.h"
#include "support/build_fixtures.h"
#include "support/ui_fixture.h"
#include "ui/build_files/build_files_view.h"
#include "ui/build_files/finding_delegate.h"
#include "ui/build_files/findings_model.h"
#include "ui/build_files/location_chip.h"
#include "ui/look/palettes.h"
#include "ui/look/style.h"
#include "ui/review/review_sheet.h"
#include "ui/widgets/drop_zone.h"
#include "ui/widgets/drops.h"
#include "ui/widgets/row_list_view.h"
#include "ui/window/disk_bar.h"
#include "ui/access/access_card.h"
#include "ui/window/main_window.h"
#include "ui/window/result_banner.h"

namespace orvane {
namespace {

using test::drainEvents;
using test::waitUntil;

// Sends a drop of `payload` (text/uri-list bytes) onto a widget, as the window system would.
void drop(QWidget* target, const QByteArray& payload) {
  // The drag-enter has to come first, because Qt hands a drop to the widget that accepted the drag
  // before it.
  UriListMimeData data(payload);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
}

// The helpers translate between ids, paths and project names. They read the builds model and the
// view live, so they need an open window and give different answers once a scan or a filter has
// changed the rows.
class BuildFilesTest : public ::testing::Test {
 protected:
  // Valid only after openWindow: until then the fixture holds no window to ask.
  BuildFilesView& view() { return *fixture.window->buildFiles(); }

  // Three findings, largest first: a node_modules holding version-control data (blocked),
  // a JavaScript project's node_modules and a Rust project's target.
  // `daysUnchanged` dates the site's and the Rust project's own files that many days back.
  void scanThreeProjects(std::pair<int, int> daysUnchanged = {0, 0}) {
    // The sizes of 3, 2 and 1.5 million bytes fix the order of the rows, locked before site before
    // rust. The .git folder inside node_modules is what makes the first one blocked.
    blocked_ = test::javaScriptProject(fixture.tree, "locked", 3'000'000);
    fixture.tree.file("locked/node_modules/lib/.git/HEAD", "ref: refs/heads/main\n");
    site_ = test::javaScriptProject(fixture.tree, "site", 2'000'000);
    fixture.tree.file("rust/Cargo.toml", "");
    rust_ = fixture.tree.file("rust/target/debug/app", std::string(1'500'000, 'x'));
    // The finding is the target folder, not the file inside it. Since idOf compares whole paths,
    // the file's path is replaced by the folder's.
    rust_ = fixture.tree.path("rust/target");
    for (const auto& [file, days] : {std::pair("site/package.json", daysUnchanged.first),
                                     std::pair("rust/Cargo.toml", daysUnchanged.second)}) {
      // Zero days leaves the file with the time it was just made.
      if (days == 0) continue;
      const auto then = std::chrono::system_clock::now() - std::chrono::hours(24) * days;
      const timespec times[2] = {{std::chrono::system_clock::to_time_t(then), 0},
                                 {std::chrono::system_clock::to_time_t(then), 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, fixture.tree.path(file).c_str(), times, 0), 0);
    }
    // The locations go into the settings before openWindow, which creates the models on its first
    // call.
    fixture.settings.lists[BuildState::kLocationsKey] = {fixture.tree.root()};
    fixture.openWindow();
    fixture.builds->scan();
    // The scan runs in the background; the events it posts are drained before anything looks at
    // the rows.
    ASSERT_TRUE(waitUntil([&] { return !fixture.builds->scanning(); }));
    drainEvents();
    ASSERT_EQ(fixture.builds->findings().size(), 3u);
  }

  // The finding's folder name ("locked", "site", "rust") of an id.
  std::string projectOf(const QByteArray& id) {
    // For a finding at ".../site/node_modules" the parent's last component gives "site". An id
    // that is no longer among the findings gives "?", which makes a comparison fail readably
    // instead of crashing.
    const Uuid wanted = idFromBytes(id);
    for (const auto& finding : fixture.builds->findings())
      if (finding.id == wanted) return std::string(lastComponent(parentPath(finding.url)));
    return "?";
  }
  // A set, because a selection has no order; visible() returns a vector, since there the order of
  // the rows is part of what is tested.
  std::set<std::string> projects(const std::set<Uuid>& ids) {
    std::set<std::string> names;
    for (const auto& id : ids) names.insert(projectOf(idBytes(id)));
    return names;
  }
  std::vector<std::string> visible() {
    std::vector<std::string> names;
    for (const auto& id : view().visibleIds()) names.push_back(projectOf(id));
    return names;
  }
  // Gives a point in the viewport's coordinates, so clicks on it must be sent to the list's
  // viewport and not to the list. The rectangle is that of the current layout: after filtering or
  // sorting, ask again. A path without a row fails the test and gives the point (0, 0).
  QPoint centreOf(const std::string& url, FindingDelegate::Part part) {
    RowListView* list = view().list();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      if (idFromBytes(index.data(FindingsModel::IdRole).toByteArray()) != idOf(url)) continue;
      const QRect rect = list->visualRect(index);
      return part == FindingDelegate::check ? view().delegate()->checkRect(rect).center()
                                            : view().delegate()->revealRect(rect).center();
    }
    ADD_FAILURE() << "no row for " << url;
    return {};
  }
  // A path that matches no finding gives a default Uuid, not a failure.
  Uuid idOf(const std::string& url) {
    for (const auto& finding : fixture.builds->findings())
      if (finding.url == url) return finding.id;
    return {};
  }

  std::string blocked_, site_, rust_;
  test::UiFixture fixture{"builds"};
};

TEST_F(BuildFilesTest, SearchAndFilterDecideTheRowsAndWhatSelectVisibleReviewableSelects) {
  scanThreeProjects();
  ASSERT_EQ(visible(), (std::vector<std::string>{"locked", "site", "rust"}));
  // Filter 0 keeps all rows, 1 those that can be reviewed and 2 the blocked ones. `rows` is in
  // display order, while `selects` leaves out the blocked project even where its row is shown, as
  // for "node_MODULES", which shows locked and site but selects site.
  struct Case {
    const char* search;
    int filter;
    std::vector<std::string> rows;
    std::set<std::string> selects;
  } cases[] = {
      {"", 0, {"locked", "site", "rust"}, {"site", "rust"}},
      {"", 1, {"site", "rust"}, {"site", "rust"}},
      {"", 2, {"locked"}, {}},
      {"RUST/", 0, {"rust"}, {"rust"}},
      {"node_MODULES", 0, {"locked", "site"}, {"site"}},
      {"Rust build output", 0, {"rust"}, {"rust"}},  // the kind is searched too
      {"site", 2, {}, {}},
      {"no such thing", 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.search) + " / " + std::to_string(c.filter));
    // The search and the filter work together: "site" under filter 2 shows nothing, because the
    // only blocked finding is locked. Upper case in the search matches lower case in the paths.
    view().searchField()->setText(QString::fromUtf8(c.search));
    view().filterButton(c.filter)->click();
    drainEvents();
    EXPECT_EQ(visible(), c.rows);
    // The "no match" label has to be shown exactly when there are no rows, so one comparison
    // covers both directions.
    EXPECT_EQ(!view().noMatchLabel()->isHidden(), c.rows.empty());
    // The selection is replaced, not added to.
    fixture.builds->setSelected({idOf(rust_), idOf(site_)});
    ASSERT_TRUE(view().selectVisibleButton()->isVisible());
    view().selectVisibleButton()->click();
    // Both reviewable findings were selected just before. A button that only added to the
    // selection would leave rust in it for "node_MODULES", and would leave both for the filter on
    // blocked ones.
    EXPECT_EQ(projects(fixture.builds->selected()), c.selects);
  }
  view().selectNoneButton()->click();
  EXPECT_TRUE(fixture.builds->selected().empty());
}

TEST_F(BuildFilesTest, RowsSayWhenTheirProjectLastChangedAndTheListOrdersAndSelectsByIt) {
  scanThreeProjects({60, 200});
  // Adds 26 hours to ages of 0, 60 and 200 days. That makes locked a little over one day old, site
  // about 61 days and rust about 201, well away from the limits where the wording would change.
  fixture.clock.setNow(std::chrono::system_clock::now() + std::chrono::hours(26));  // a fixed day later
  const std::map<std::string, QString> lines{{"locked", "Last changed 1 day ago"},
                                             {"site", "Last changed 2 months ago"},
                                             {"rust", "Last changed 6 months ago"}};
  QAbstractItemModel* rows = view().list()->model();
  // The rows are looked up by project, so this part does not depend on their order.
  for (int row = 0; row < rows->rowCount(); ++row) {
    const QModelIndex index = rows->index(row, 0);
    const std::string project = projectOf(index.data(FindingsModel::IdRole).toByteArray());
    EXPECT_EQ(index.data(FindingsModel::LastChangedRole).toString(), lines.at(project)) << project;
    // A screen reader hears the age where the row shows it: right after the path.
    const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
    EXPECT_TRUE(description.startsWith(index.data(Qt::ToolTipRole).toString() + QStringLiteral(" \u00b7 ") + lines.at(project) + QStringLiteral(" \u00b7 ")))
        << description.toStdString();
  }

  ASSERT_EQ(view().orderBox()->count(), 2);
  EXPECT_EQ(view().orderBox()->currentText(), "Size");
  // Index 1 is the order by last change: rust at 201 days, site at 61, locked at one. It is the
  // reverse of the size order, so a list that was not sorted again is noticed.
  view().orderBox()->setCurrentIndex(1);
  drainEvents();
  EXPECT_EQ(visible(), (std::vector<std::string>{"rust", "site", "locked"})) << "longest unchanged first";
  view().orderBox()->setCurrentIndex(0);
  drainEvents();
  EXPECT_EQ(visible(), (std::vector<std::string>{"locked", "site", "rust"})) << "the size order again";

  // Blocked findings are never selected, whatever their age.
  const struct {
    int action;
    std::set<std::string> selects;
  } cases[] = {{0, {"site", "rust"}}, {1, {"rust"}}, {2, {"rust"}}, {3, {}}};
  const auto actions = view().unchangedButton()->menu()->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), "30 days");
  EXPECT_EQ(actions[3]->text(), "365 days");
  for (const auto& c : cases) {
    // Starting from site shows that each entry replaces the selection: the 365-day entry has to
    // leave it empty.
    fixture.builds->setSelected({idOf(site_)});
    actions[c.action]->trigger();
    EXPECT_EQ(projects(fixture.builds->selected()), c.selects) << actions[c.action]->text().toStdString();
  }
  // Only among the rows shown.
  view().searchField()->setText("site");
  // At 201 days rust would pass the 30-day entry too, but the search hides its row.
  actions[0]->trigger();
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"site"}));
}

TEST_F(BuildFilesTest, DontSuggestAgainLeavesAFindingOutUntilFolderAccessTakesItBack) {
  scanThreeProjects();
  EXPECT_TRUE(view().ignoredLabel()->isHidden());
  // Both are selected first, so that ignoring site has to take it out of the selection and leave
  // rust there.
  fixture.builds->setSelected({idOf(site_), idOf(rust_)});
  // The menu is asked for by id, without a mouse, and stays open while its entries are read; it is
  // closed by hand after the entry has been triggered.
  view().showMenu(idBytes(idOf(site_)), QPoint());
  ASSERT_NE(view().menu(), nullptr);
  ASSERT_EQ(view().menu()->actions().size(), 2);
  EXPECT_EQ(view().menu()->actions()[1]->text(), "Don't suggest again");
  view().menu()->actions()[1]->trigger();
  view().menu()->close();
  drainEvents();

  // What is stored is the path, not the id, so it can be matched against the findings of a later
  // scan.
  EXPECT_EQ(IgnoredItems(fixture.settings).list(IgnoredKind::finding), std::vector<std::string>{site_});
  EXPECT_EQ(visible(), (std::vector<std::string>{"locked", "rust"}));
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"rust"})) << "no longer selected";
  EXPECT_EQ(view().ignoredLabel()->text(), "1 ignored");
  EXPECT_TRUE(view().ignoredLabel()->isVisible());
  view().selectVisibleButton()->click();
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"rust"}));

  // Shown on request, still never selected.
  view().showIgnoredButton()->click();
  // The ignored finding comes back at its place in the size order, between the other two, and not
  // at the end.
  EXPECT_EQ(visible(), (std::vector<std::string>{"locked", "site", "rust"}));
  EXPECT_EQ(view().showIgnoredButton()->text(), "Hide");
  view().selectVisibleButton()->click();
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"rust"}));
  // Besides the button, a click on the row's own box must not select it either.
  QTest::mouseClick(view().list()->viewport(), Qt::LeftButton, {}, centreOf(site_, FindingDelegate::check));
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"rust"}));
  view().showIgnoredButton()->click();

  // The other end of the round trip: the access sheet lists the ignored path, and the button
  // beside it takes the path back out of the settings.
  fixture.window->showAccessSheet();
  AccessSheet* sheet = fixture.window->accessSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->ignoredRows().size(), 1u);
  EXPECT_EQ(sheet->ignoredRows()[0].first, site_);
  EXPECT_TRUE(sheet->ignoredSection()->isVisible());
  sheet->ignoredRows()[0].second->click();
  drainEvents();
  EXPECT_TRUE(sheet->ignoredRows().empty());
  EXPECT_FALSE(sheet->ignoredSection()->isVisible());
  EXPECT_TRUE(IgnoredItems(fixture.settings).list(IgnoredKind::finding).empty());
  // The row returns without another scan, so ignoring a finding hides it but does not drop it from
  // the results.
  EXPECT_EQ(visible(), (std::vector<std::string>{"locked", "site", "rust"}));
  EXPECT_TRUE(view().ignoredLabel()->isHidden());
  sheet->close();
}

TEST(FindingOrder, TheLastChangeOrderPutsTheOldestFirstAndUnknownAgesLast) {
  const WallTime older = std::chrono::system_clock::now() - std::chrono::hours(48), newer = older + std::chrono::hours(1);
  const struct {
    // Equal ages and two unknown ages give false, as std::sort demands of a comparison: nothing
    // may come before itself. A known age comes before an unknown one whichever side it is on.
    std::optional<WallTime> a, b;
    bool earlier;
  } cases[] = {{older, newer, true}, {newer, older, false}, {older, older, false},
               {older, std::nullopt, true}, {std::nullopt, older, false}, {std::nullopt, std::nullopt, false}};
  for (const auto& c : cases) EXPECT_EQ(changedEarlier(c.a, c.b), c.earlier) << c.a.has_value() << c.b.has_value();
}

TEST_F(BuildFilesTest, EveryExplanationIsReadableInFullAtTheDefaultSize) {
  scanThreeProjects();
  fixture.window->resize(fixture.window->minimumSize());
  RowListView* list = view().list();
  int wrapped = 0;
  // At the size the window opens at, in a list narrowed to where sentences must wrap, and
  // with a larger font: row heights are remembered, and must follow each change.
  for (const auto& [narrowed, larger] : {std::pair{0, 0}, {520, 0}, {520, 4}}) {
    if (narrowed) list->setFixedWidth(narrowed);
    if (larger) {
      QFont bigger = list->font();
      bigger.setPointSize(bigger.pointSize() + larger);
      list->setFont(bigger);
    }
    drainEvents();
    // Taken from the list's current font inside the loop, so the measure grows together with the
    // font in the third pass.
    const QFont font = style::font(style::Font::callout, list->font());
    const int oneLine = QFontMetrics(font).height();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      const Uuid id = idFromBytes(index.data(FindingsModel::IdRole).toByteArray());
      const auto finding = std::find_if(fixture.builds->findings().begin(), fixture.builds->findings().end(),
                                        [&](const Finding& f) { return f.id == id; });
      ASSERT_NE(finding, fixture.builds->findings().end());
      SCOPED_TRACE(finding->what);
      const QRect rect = list->visualRect(index);
      const QRect text = view().delegate()->explanationRect(rect, index);
      EXPECT_TRUE(rect.contains(text));
      const QString what = QString::fromStdString(finding->what);
      // Measures the height the sentence needs when wrapped to the width the delegate gives it. If
      // that is more than the height it was given, the last line would be cut off.
      EXPECT_LE(QFontMetrics(font).boundingRect(text, Qt::AlignLeft | Qt::TextWordWrap, what).height(), text.height());
      // More than one and a half lines counts as wrapped: with a line of 16 pixels the limit is
      // 24, so a single line stays below it and two lines at 32 pass. The count runs over all
      // passes.
      wrapped += text.height() > oneLine * 3 / 2;
    }
  }
  // The dependency sentence is too long for one line in the narrow list: its row grew to hold it.
  EXPECT_GE(wrapped, 1);
}

TEST_F(BuildFilesTest, TheReviewButtonFollowsItsFourRules) {
  // The button needs no scan running, no other work going on, at least one selected finding and
  // more than zero bytes. The rows break one rule at a time, except that nothing selected also
  // means zero bytes; the last one shows that a single byte is enough.
  struct Case {
    bool scanning, working;
    std::size_t selected;
    std::int64_t bytes;
    bool enabled;
  } cases[] = {
      {false, false, 2, 5'000'000, true}, {true, false, 2, 5'000'000, false}, {false, true, 2, 5'000'000, false},
      {false, false, 0, 0, false},        {false, false, 1, 0, false},        {false, false, 1, 1, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reviewButtonEnabled(c.scanning, c.working, c.selected, c.bytes), c.enabled)
        << c.scanning << c.working << c.selected << ' ' << c.bytes;

  scanThreeProjects();
  QPushButton* review = view().reviewButton();
  EXPECT_EQ(review->text(), QString::fromUtf8("Review 0 selected\u2026"));
  EXPECT_FALSE(review->isEnabled());
  fixture.builds->setSelected({idOf(site_), idOf(rust_)});
  EXPECT_EQ(review->text(), QString::fromUtf8("Review 2 selected\u2026"));
  EXPECT_TRUE(review->isEnabled());
  // Selecting site again keeps the selection valid, so the button can only go grey because of the
  // scan that starts next.
  fixture.builds->setSelected({idOf(site_)});
  fixture.builds->scan();
  // Checked without waiting or draining events: the button has to be off by the time scan()
  // returns, or a quick second click could open a review on findings that are being replaced.
  EXPECT_FALSE(review->isEnabled()) << "while scanning";
  EXPECT_TRUE(view().progressRow()->isVisible());
  EXPECT_FALSE(view().selectVisibleButton()->isVisible());
  ASSERT_TRUE(waitUntil([&] { return !fixture.builds->scanning(); }));
}

TEST_F(BuildFilesTest, EmptyStatesBeforeAndAfterAScan) {
  fixture.openWindow();
  for (auto location : fixture.builds->locations()) fixture.builds->removeLocation(location);
  drainEvents();
  EXPECT_TRUE(view().showsEmptyState());
  EXPECT_EQ(view().emptyTitle()->text(), "Start with a project folder");
  EXPECT_FALSE(view().findButton()->isEnabled());

  const std::string empty = fixture.tree.folder("nothing-here");
  // One location is enough to enable the search, even though the folder is empty.
  fixture.builds->addLocation(empty);
  EXPECT_TRUE(view().findButton()->isEnabled());
  view().findButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !fixture.builds->scanning(); }));
  drainEvents();
  EXPECT_TRUE(view().showsEmptyState());
  // Nothing found after a scan has its own title, different from the one shown while there is no
  // location at all.
  EXPECT_EQ(view().emptyTitle()->text(), "No matching build folders found");
  EXPECT_FALSE(view().selectVisibleButton()->isVisible()) << "no findings, no selection buttons";
}

TEST_F(BuildFilesTest, ChipsShowFreeSpaceOrNotConnectedAndRemoveTheirLocation) {
  const std::string here = fixture.tree.folder("projects");
  const std::string gone = fixture.tree.folder("unplugged");
  // Only this folder has a capacity on record. The fixture tree has none and reads as "Zero KB
  // free", while the third location is missing from the disk.
  fixture.volumes.capacities[here] = {42'000'000'000, 100'000'000'000, std::nullopt};
  fixture.settings.lists[BuildState::kLocationsKey] = {here, gone, fixture.tree.root()};
  // The folder is removed after it was put in the settings and before the window opens, so its
  // first reading already finds it gone.
  std::filesystem::remove(gone);
  fixture.openWindow();
  // Looks the chip up on each call because chips may be made anew; null means that no chip stands
  // for that location.
  auto chipFor = [&](const std::string& location) -> LocationChip* {
    for (LocationChip* chip : view().chips())
      if (chip->location() == location) return chip;
    return nullptr;
  };
  // Locations are read in the background, so the chip may exist before its text is final. The
  // condition tests for the chip first and then for the text.
  ASSERT_TRUE(waitUntil([&] { return chipFor(gone) && chipFor(gone)->freeLabel()->text() == "not connected"; }));
  EXPECT_EQ(chipFor(here)->nameLabel()->text(), "projects");
  EXPECT_EQ(chipFor(here)->freeLabel()->text(), "42 GB free");
  // A folder whose drive cannot say how much is free.
  EXPECT_EQ(chipFor(fixture.tree.root())->freeLabel()->text(), "Zero KB free");
  // No reading yet is different from a failed one: the chip shows an ellipsis and not "not
  // connected".
  EXPECT_EQ(chipFreeText(std::nullopt), QString::fromUtf8("\u2026 free"));

  ASSERT_TRUE(chipFor(gone)->removeButton()->isVisible());
  chipFor(gone)->removeButton()->click();
  drainEvents();
  // The other two stay in their old order.
  EXPECT_EQ(fixture.builds->locations(), (std::vector<std::string>{here, fixture.tree.root()}));
  EXPECT_EQ(chipFor(gone), nullptr);
}

// A location on a dead network share: its capacity read never returns.
TEST_F(BuildFilesTest, AChipTellsWhatItsFindingsChangedBySinceAScanADayOlder) {
  const std::string here = fixture.tree.folder("projects");
  test::javaScriptProject(fixture.tree, "projects/site", 3'000'000);
  const std::string quiet = fixture.tree.folder("quiet");
  // Thirty hours before the fixture's clock, so the stored measurement is more than a day old when
  // the scan takes place.
  const WallTime earlier = fixture.clock.now() - std::chrono::hours(30);
  GrowthHistory history;
  history[buildLocationGrowthKey(here)] = {{earlier, 200'000'000}};
  history[buildLocationGrowthKey(quiet)] = {{earlier, 0}};
  // Written before the window opens, so the models find a history that is already there.
  ASSERT_TRUE(writeAtomically(GrowthStore().file(), historyText(history)));
  fixture.settings.lists[BuildState::kLocationsKey] = {here, quiet};
  fixture.openWindow();
  fixture.builds->scan();
  // Waits for the comparison value itself, which is what the chip's growth text is made from.
  ASSERT_TRUE(waitUntil([&] { return fixture.builds->previousMeasurement(here).has_value(); }));
  drainEvents();
  ASSERT_EQ(view().chips().size(), 2u);
  LocationChip* chip = view().chips()[0];
  // Built with the same function and the measured total, because the exact size of the test
  // project is not fixed. Only the direction is spelled out: the text has to start with the minus
  // sign U+2212.
  const std::string expected = changeText(Measurement{earlier, 200'000'000}, fixture.builds->locationTotal(here));
  EXPECT_TRUE(expected.starts_with("\u2212")) << expected;  // about 3 MB found where 200 MB were
  EXPECT_TRUE(chip->growthLabel()->isVisibleTo(chip));
  EXPECT_EQ(chip->growthLabel()->text().toStdString(), expected);
  EXPECT_FALSE(view().chips()[1]->growthLabel()->isVisibleTo(view().chips()[1])) << "nothing then, nothing now";
  // Tests in one program share a home, so the history made up here is removed before the next one
  // could read it.
  std::filesystem::remove(GrowthStore().file());
}

TEST_F(BuildFilesTest, AHangingLocationShowsNotConnectedAndHoldsOneThreadHowEverOftenChipsRefresh) {
  const std::string dead = fixture.tree.folder("share");
  const std::string here = fixture.tree.folder("projects");
  fixture.volumes.capacities[here] = {42'000'000'000, 100'000'000'000, std::nullopt};
  fixture.volumes.capacities[dead] = {1'000'000'000, 100'000'000'000, std::nullopt};
  test::BlockingVolumes blocking(fixture.volumes, {dead});
  // The probe waits 50 milliseconds for an answer, so a location that hangs costs each round only
  // that long.
  LocationProbe probe(blocking, nullptr, std::chrono::milliseconds(50));
  int probed = 0;
  QObject::connect(&probe, &LocationProbe::probed, [&] { ++probed; });
  for (int refresh = 1; refresh <= 3; ++refresh) {
    probe.probe({dead, here});  // returns at once
    // Each round has to report once although one of its two reads is still hanging.
    ASSERT_TRUE(waitUntil([&] { return probed == refresh; }));
    EXPECT_EQ(chipFreeText(probe.facts(dead)), "not connected");
    EXPECT_EQ(chipFreeText(probe.facts(here)), "42 GB free");
  }
  // Three rounds read the healthy folder three times and the dead one once, 3 + 1 = 4. A probe
  // that started a new read for the dead one each round would come to 6 and tie up a thread for
  // each.
  EXPECT_EQ(blocking.reads(), 4) << "the hanging location once, the other each time";

  blocking.release();
  // The released read may still count as in flight for a moment, so probe again until it
  // answers — each time waiting for that probe's own result, which a newer probe would discard.
  ASSERT_TRUE(waitUntil([&] {
    // The inner wait compares with the count from before this probe, so a result that was already
    // in cannot pass for the new one.
    const int before = probed;
    probe.probe({dead});
    return waitUntil([&] { return probed > before; }) && chipFreeText(probe.facts(dead)) == "1 GB free";
  }));
}

TEST_F(BuildFilesTest, AChipRemovePressedWhileAnUnchangedRefreshArrivesStillRemoves) {
  const std::string here = fixture.tree.folder("projects");
  fixture.settings.lists[BuildState::kLocationsKey] = {here, fixture.tree.root()};
  fixture.openWindow();
  ASSERT_EQ(view().chips().size(), 2u);
  // Kept as a pointer to be compared after the refresh; the same address in the list shows that
  // the chip was not replaced.
  LocationChip* chip = view().chips()[0];
  ASSERT_EQ(chip->location(), here);
  // Press and release are sent apart, because a click only happens if the button that was pressed
  // is still there for the release.
  QTest::mousePress(chip->removeButton(), Qt::LeftButton);
  fixture.refreshDrives();
  drainEvents();
  ASSERT_EQ(view().chips()[0], chip) << "an unchanged refresh keeps the chips";
  QTest::mouseRelease(chip->removeButton(), Qt::LeftButton);
  drainEvents();
  EXPECT_EQ(fixture.builds->locations(), std::vector<std::string>{fixture.tree.root()});
}

TEST_F(BuildFilesTest, DroppedFoldersBecomeLocationsAndFilesAddNothing) {
  fixture.openWindow();
  for (auto location : fixture.builds->locations()) fixture.builds->removeLocation(location);
  const std::string folder = fixture.tree.folder("work");
  const std::string file = fixture.tree.file("notes.txt", "x");
  // A second tree that is not granted, for the last case.
  test::FixtureTree outside("outside", test::testRoot());
  // The cases build on each other: the locations added by one are still there in the next, so the
  // last one expects the folder and the outside tree together.
  struct Case {
    QByteArray payload;
    std::vector<std::string> locations;
  } cases[] = {
      {QByteArray::fromStdString(fileUri(file)) + "\r\n", {}},
      {"https://example.com/work\r\nfile:relative\r\n", {}},
      {QByteArray::fromStdString(fileUri(folder)) + "\r\n", {folder}},
      // Outside every grant: the drop itself grants it.
      {"# comment\r\n" + QByteArray::fromStdString(fileUri(outside.root())) + "\n", {folder, outside.root()}},
  };
  // A file adds nothing, nor do a web address and a relative file URI. In the last payload the
  // line starting with # is skipped, and a line that ends in a bare newline is read like one with
  // a carriage return.
  for (const auto& c : cases) {
    drop(&view(), c.payload);
    drainEvents();
    // A new grant also brings back the default locations; only the dropped ones matter here.
    std::vector<std::string> dropped;
    for (const auto& location : fixture.builds->locations())
      if (location == file || location == folder || location == outside.root()) dropped.push_back(location);
    EXPECT_EQ(dropped, c.locations) << c.payload.toStdString();
    // The highlight has to go after each drop, also after one that added nothing.
    EXPECT_FALSE(view().dropHover());
  }
  // The location alone would not be enough: the drop also has to reach the shared grants.
  EXPECT_TRUE(GrantedPaths::shared().contains(outside.root()));
}

TEST_F(BuildFilesTest, IssuesShowTheirCountAndListOnRequest) {
  const std::string gone = fixture.tree.folder("gone");
  // The first location is deleted before the window opens, which gives the scan exactly one
  // problem to report while the other location can still be searched.
  fixture.settings.lists[BuildState::kLocationsKey] = {gone, fixture.tree.root()};
  std::filesystem::remove(gone);
  fixture.openWindow();
  EXPECT_FALSE(view().issuesLabel()->isVisible());
  fixture.builds->scan();
  ASSERT_TRUE(waitUntil([&] { return !fixture.builds->scanning(); }));
  drainEvents();
  EXPECT_TRUE(view().issuesLabel()->isVisible());
  EXPECT_EQ(view().issuesLabel()->text(),
            "Search incomplete in 1 locations. Available results still require a complete cleanup review.");
  // The count shows by itself; the details wait for the toggle.
  EXPECT_FALSE(view().issuesList()->isVisible());
  view().issuesToggle()->click();
  EXPECT_TRUE(view().issuesList()->isVisible());
  // With one issue the text of the list is that issue alone, with nothing added around it.
  EXPECT_EQ(view().issuesList()->toPlainText().toStdString(), fixture.builds->scanIssues()[0]);
}

// A screen reader hears which findings can be ticked and which are, and ticks one with the
// row's own action, as Space does; a blocked finding offers no tick.
TEST_F(BuildFilesTest, AScreenReaderTicksAFindingWithTheRowsActionAndHearsItTicked) {
  scanThreeProjects();
  QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(view().list());
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->childCount(), 3);
  // Keeps the interface objects by project, so that the same ones can be asked again after ticking
  // and sorting.
  std::map<std::string, QAccessibleInterface*> byProject;
  for (int number = 0; number < rows->childCount(); ++number) {
    // A row's number among the accessible children is its row in the model, so both are read with
    // the same index.
    const QModelIndex index = view().list()->model()->index(number, 0);
    byProject[projectOf(index.data(FindingsModel::IdRole).toByteArray())] = rows->child(number);
  }
  for (const auto& [project, tickable] : {std::pair("locked", false), std::pair("site", true), std::pair("rust", true)}) {
    SCOPED_TRACE(project);
    QAccessibleInterface* row = byProject.at(project);
    EXPECT_EQ(row->state().checkable, tickable);
    EXPECT_FALSE(row->state().checked);
    EXPECT_EQ(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()), tickable);
    // The menu is offered on the blocked row as well; only ticking is withheld.
    EXPECT_TRUE(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
  }
  byProject.at("site")->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  // The blocked row does not list this action, but a client can still call it by name, and it has
  // to have no effect.
  byProject.at("locked")->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  drainEvents();
  EXPECT_EQ(projects(fixture.builds->selected()), std::set<std::string>{"site"});
  EXPECT_TRUE(byProject.at("site")->state().checked);
  EXPECT_FALSE(byProject.at("locked")->state().checked);
  EXPECT_TRUE(view().reviewButton()->text().startsWith(QStringLiteral("Review 1 selected"))) << view().reviewButton()->text().toStdString();
  // The order by last change re-sorts the rows: each keeps its interface and its tick.
  view().orderBox()->setCurrentIndex(1);
  drainEvents();
  for (int number = 0; number < rows->childCount(); ++number) {
    const QModelIndex index = view().list()->model()->index(number, 0);
    EXPECT_EQ(rows->child(number), byProject.at(projectOf(index.data(FindingsModel::IdRole).toByteArray())));
  }
  EXPECT_TRUE(byProject.at("site")->state().checked);
}

TEST_F(BuildFilesTest, ACheckBoxTicksThePressedFindingEvenWhenRowsMoveBeforeTheRelease) {
  scanThreeProjects();
  QWidget* viewport = view().list()->viewport();
  // Worked out once, before anything moves: the release goes to this same point although another
  // row lies there by then.
  const QPoint siteBox = centreOf(site_, FindingDelegate::check);
  QTest::mousePress(viewport, Qt::LeftButton, {}, siteBox);
  // The blocked row above goes away: the Rust row now lies under the pointer.
  view().filterButton(1)->click();
  drainEvents();
  // Confirms the setup: with locked filtered out, site moves to the first row and rust to the
  // second, under the pointer.
  ASSERT_EQ(projectOf(view().list()->idAt(siteBox)), "rust");
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, siteBox);
  // The finding that was pressed gets the tick. Acting on the row under the release would have
  // ticked rust, which the person never pointed at.
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"site"}));

  // A blocked finding's box does nothing.
  view().filterButton(0)->click();
  drainEvents();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(blocked_, FindingDelegate::check));
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"site"}));
  // Space on the current row toggles it too.
  view().list()->setFocus();
  // Row 2 is rust, the smallest of the three in the size order.
  view().list()->setCurrentIndex(view().list()->model()->index(2, 0));
  QTest::keyClick(view().list(), Qt::Key_Space);
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"site", "rust"}));

  QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(rust_, FindingDelegate::reveal));
  // The fake workspace only records the path, so no file manager opens.
  EXPECT_EQ(fixture.workspace.revealed, (std::vector<std::string>{rust_}));
}

TEST_F(BuildFilesTest, AFullReviewMovesTheTickedFindingToTheTrashAndLogsIt) {
  scanThreeProjects();
  QTest::mouseClick(view().list()->viewport(), Qt::LeftButton, {}, centreOf(site_, FindingDelegate::check));
  ASSERT_TRUE(view().reviewButton()->isEnabled());
  view().reviewButton()->click();
  // The sheet appears only after the review has been prepared, so both its existence and its
  // visibility are waited for.
  ASSERT_TRUE(waitUntil([&] { return fixture.window->reviewSheet() && fixture.window->reviewSheet()->isVisible(); }));
  ReviewSheet* sheet = fixture.window->reviewSheet();
  EXPECT_EQ(sheet->moveButton()->text(), "Move 1 to Trash");
  // The acknowledgement is ticked before the move button is pressed, in the order a person would
  // follow.
  sheet->acknowledgement()->click();
  sheet->moveButton()->click();
  // The result alone is not enough: the coordinator has to be idle too before the disk and the log
  // are checked.
  ASSERT_TRUE(waitUntil([&] { return fixture.builds->result().has_value() && !fixture.coordinator.busy(); }));
  drainEvents();
  EXPECT_EQ(fixture.builds->result()->moved, 1);
  EXPECT_FALSE(existence(site_).exists);
  // The fixture empties the Trash at the start, so the folder arrives under its plain name,
  // node_modules.
  EXPECT_TRUE(existence(trashFolder() + "/files/node_modules").exists);
  auto records = lastLogRecords(100);
  ASSERT_TRUE(records);
  std::vector<std::string> trashed;
  for (const auto& record : *records)  // the log of this test's tree only
    if (record.action == "TRASHED" && isInside(record.path, fixture.tree.root())) trashed.push_back(record.path);
  // One entry, with the path the folder had before the move. The whole vector is compared, so a
  // second move inside this tree would fail as well.
  EXPECT_EQ(trashed, (std::vector<std::string>{site_}));
  ASSERT_NE(view().resultBanner(), nullptr);
  EXPECT_TRUE(view().resultBanner()->isVisible());
  EXPECT_EQ(visible(), (std::vector<std::string>{"locked", "rust"}));
  // What was moved leaves the selection as well as the list; otherwise the button would still
  // offer to review a folder that is gone.
  EXPECT_TRUE(fixture.builds->selected().empty());
}

// The window's font and palette for one test, as the program and its gallery set them; the
// earlier ones come back after.
class AppLook {
 public:
  // Saves both values before it sets new ones. A test makes this object before it opens the
  // window, so the window is laid out with the new look from the start.
  explicit AppLook(const QPalette& palette) : font_(QApplication::font()), palette_(QApplication::palette()) {
    // A fixed font and size, because the layout tests that use this depend on how wide and how
    // high text is.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QApplication::setPalette(palette);
  }
  // Runs at the end of the test body, also when an ASSERT leaves it early, so the next test does
  // not inherit the look.
  ~AppLook() {
    QApplication::setFont(font_);
    QApplication::setPalette(palette_);
  }

 private:
  QFont font_;
  QPalette palette_;
};

// The heights of what stands above the list at the size the window opens at: with the
// folder-access card and the incomplete-search warning showing and its list open, the list
// still shows six whole findings, in the mix of one- and two-line explanations a scan gives.
TEST_F(BuildFilesTest, SixWholeFindingsShowAtTheDefaultSizeBesideTheCardAndTheOpenWarning) {
  AppLook look(lightPalette());
  test::javaScriptProject(fixture.tree, "Projects/vendored", 3'100'000);
  fixture.tree.file("Projects/vendored/node_modules/lib/.git/HEAD", "ref: refs/heads/main\n");
  test::javaScriptProject(fixture.tree, "Projects/site", 2'600'000);
  fixture.tree.file("Projects/engine/CMakeLists.txt", "");
  fixture.tree.file("Projects/engine/build/engine.o", std::string(1'800'000, 'x'));
  fixture.tree.file("Projects/tool/Cargo.toml", "");
  fixture.tree.file("Projects/tool/target/debug/tool", std::string(1'200'000, 'x'));
  test::javaScriptProject(fixture.tree, "Projects/shop", 1'100'000);
  fixture.tree.file("Projects/render/CMakeLists.txt", "");
  fixture.tree.file("Projects/render/build/render.o", std::string(1'080'000, 'x'));
  fixture.tree.file("Projects/parser/Cargo.toml", "");
  fixture.tree.file("Projects/parser/target/debug/parser", std::string(1'050'000, 'x'));
  // "Unplugged" is never created, so the scan has something to warn about while "Projects" gives
  // seven findings.
  fixture.settings.lists[BuildState::kLocationsKey] = {fixture.tree.path("Projects"), fixture.tree.path("Unplugged")};
  MainWindow& window = fixture.openWindow();
  window.resize(window.minimumSize());
  fixture.builds->scan();
  ASSERT_TRUE(waitUntil([&] { return !fixture.builds->scanning(); }));
  view().issuesToggle()->click();
  drainEvents();
  ASSERT_EQ(fixture.builds->findings().size(), 7u);
  // The card and the open list both take height away from the findings. If either were missing,
  // the count below would pass too easily.
  ASSERT_TRUE(window.accessCard()->isVisible());
  ASSERT_TRUE(view().issuesList()->isVisible());

  RowListView* list = view().list();
  int whole = 0;
  int twoLines = 0;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // A row counts only when its whole rectangle lies inside the viewport; one cut at the lower
    // edge adds nothing.
    whole += list->viewport()->rect().contains(rect);
    // The first row serves as the measure: a taller row has an explanation that takes more lines
    // than the first one's.
    twoLines += rect.height() > list->visualRect(list->model()->index(0, 0)).height();
  }
  EXPECT_GE(whole, 6) << "the list is " << list->viewport()->height() << " pixels high";
  EXPECT_GE(twoLines, 1) << "a dependency folder's explanation takes two lines";
  // Every sentence above the list is still read in full: none is cut at its label's edge.
  for (QLabel* label : {view().issuesLabel(), window.diskBar()->statusLabel(), window.accessCard()->textLabel()})
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
}

// The hint after the chips is shown only where it fits whole: with two wide chips it would be
// cut mid-sentence at the strip's edge.
TEST_F(BuildFilesTest, TheDropHintShowsOnlyWhereItCanBeReadWhole) {
  const struct {
    std::vector<std::string> folders;
    bool shown;
  } cases[] = {
      {{}, true},
      {{"Projects"}, true},
      {{"Client work for the spring catalogue", "Experiments and old prototypes"}, false},
  };
  MainWindow& window = fixture.openWindow();
  // The minimum size is the tightest case for the strip, so the hint has the least room here.
  window.resize(window.minimumSize());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folders.size());
    for (auto location : fixture.builds->locations()) fixture.builds->removeLocation(location);
    for (const auto& folder : c.folders) fixture.builds->addLocation(fixture.tree.folder(folder));
    drainEvents();
    ASSERT_EQ(view().chips().size(), c.folders.size());
    QLabel* hint = view().dropHint();
    EXPECT_EQ(hint->isVisible(), c.shown);
    if (!hint->isVisible()) continue;
    QWidget* strip = hint->parentWidget()->parentWidget();  // the scroll area's viewport
    // The hint is measured in the strip's coordinates, which shows what is visible after
    // scrolling, and its width is compared with its size hint, which shows whether the text was
    // squeezed.
    const QRect shown(hint->mapTo(strip, QPoint(0, 0)), hint->size());
    EXPECT_TRUE(strip->rect().contains(shown));
    EXPECT_GE(hint->width(), hint->sizeHint().width());
  }
  // The rule itself: the hint follows the chips and a gap, or stands alone.
  EXPECT_TRUE(dropHintFits(0, 250, 8, 250));
  EXPECT_FALSE(dropHintFits(0, 251, 8, 250));
  EXPECT_TRUE(dropHintFits(100, 142, 8, 250));
  EXPECT_FALSE(dropHintFits(100, 143, 8, 250));
}

// A person reaches every location chip whole, its remove button with it: two wide chips give
// way in the middle of their names and show side by side; more than the strip holds bring
// arrows beside it, and each press, a turn of the wheel or the keyboard brings the next chip
// wholly into view. The whole path stays readable as each chip's tooltip and name.
TEST_F(BuildFilesTest, EveryLocationChipCanBeShownWholeWithItsRemoveButton) {
  MainWindow& window = fixture.openWindow();
  window.resize(window.minimumSize());
  window.activateWindow();
  QWidget* strip = view().chipStrip()->viewport();
  // True when the widget lies wholly inside the part of the strip that is visible now, so the
  // answer changes with scrolling.
  auto whole = [&](QWidget* widget) {
    return strip->rect().contains(QRect(widget->mapTo(strip, QPoint(0, 0)), widget->size()));
  };
  // Not covered by anything else: a click there reaches it.
  auto underPointer = [&](QWidget* widget) {
    // childAt gives the topmost child at that point, so an arrow lying over the chip's button
    // would make this false.
    return window.childAt(widget->mapTo(&window, widget->rect().center())) == widget;
  };
  auto showFolders = [&](std::vector<std::string> folders) {
    const std::vector<std::string> shown = fixture.builds->locations();  // a copy: removing changes the list
    for (const auto& location : shown) fixture.builds->removeLocation(location);
    for (const auto& folder : folders) fixture.builds->addLocation(fixture.tree.folder(folder));
    drainEvents();
    EXPECT_EQ(view().chips().size(), folders.size());
  };
  QToolButton* back = view().stripArrow(false);
  QToolButton* forward = view().stripArrow(true);

  showFolders({"Client work for the spring catalogue", "Experiments and old prototypes"});
  EXPECT_FALSE(forward->isVisible()) << "two chips fit once their names give way";
  for (LocationChip* chip : view().chips()) {
    SCOPED_TRACE(chip->location());
    EXPECT_TRUE(whole(chip));
    EXPECT_TRUE(whole(chip->removeButton()));
    EXPECT_TRUE(underPointer(chip->removeButton()));
    QLabel* name = chip->nameLabel();
    // The text on the label is the shortened one. It has to fit the label's width, or it would be
    // cut once more without an ellipsis.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width()) << name->text().toStdString();
    const QString path = QString::fromStdString(chip->location());
    EXPECT_EQ(chip->toolTip(), path);
    EXPECT_EQ(name->accessibleName(), path);
    EXPECT_EQ(chip->removeButton()->accessibleDescription(), path);
  }
  // Confirms that the name was really shortened, so the check of its width above was not met
  // merely because there was room enough.
  EXPECT_TRUE(view().chips()[0]->nameLabel()->text().contains(QChar(0x2026)))
      << view().chips()[0]->nameLabel()->text().toStdString();

  const std::vector<std::string> five = {"Client work for the spring catalogue", "Experiments and old prototypes",
                                         "Game jam", "Thesis", "Website redesign 2025"};
  showFolders(five);
  ASSERT_TRUE(forward->isVisible());
  EXPECT_FALSE(back->isEnabled());
  std::set<std::string> reached;
  // Chips are collected before each press, so those visible at the start count too. The limit of
  // ten is twice the number of chips and ends the test if the arrow never switches itself off.
  for (int press = 0; press < 10; ++press) {
    for (LocationChip* chip : view().chips())
      if (whole(chip) && underPointer(chip->removeButton())) reached.insert(chip->location());
    if (!forward->isEnabled()) break;
    QTest::mouseClick(forward, Qt::LeftButton);
  }
  // No chip was skipped on the way: each was whole, with its button free to click, at one stop or
  // another.
  EXPECT_EQ(reached.size(), five.size());
  EXPECT_TRUE(back->isEnabled());
  while (back->isEnabled()) QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_TRUE(whole(view().chips().front()));

  QScrollBar* bar = view().chipStrip()->horizontalScrollBar();
  ASSERT_EQ(bar->value(), 0);
  const QPointF at = strip->rect().center();
  // A turn of -120 in the vertical direction is one notch down on an ordinary wheel. The strip
  // scrolls sideways, so it has to turn the movement by itself.
  QWheelEvent down(at, strip->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(strip, &down);
  EXPECT_GT(bar->value(), 0) << "the wheel turned down goes on to the later chips";

  bar->setValue(0);
  // Qt gives a widget the keyboard focus only in the active window, so setFocus below would have
  // no effect before this.
  ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
  LocationChip* last = view().chips().back();
  // Confirms that the last chip starts out of view; otherwise the focus would have nothing to
  // scroll.
  ASSERT_FALSE(whole(last));
  last->removeButton()->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(whole(last)) << "a chip reached by the keyboard scrolls into view";
}

// Each arrow press scrolls just far enough to show the next chip that way whole.
TEST(ChipStripStepTest, AnArrowBringsTheNextChipWhollyIntoView) {
  // Four chips of 100 pixels with gaps of 8, ending at 424. In a strip of 150 the furthest offset
  // is 424 - 150 = 274.
  const std::vector<std::pair<int, int>> four = {{0, 100}, {108, 208}, {216, 316}, {324, 424}};
  // Forward lines up the end of the next chip with the strip's right edge: from 0 the second chip
  // ends at 208, so 208 - 150 = 58, and from 58 the third gives 316 - 150 = 166. Backward goes to
  // the start of the nearest chip that begins left of the view, so 274 gives 216. At either end
  // the offset stays put.
  const struct {
    int offset;
    bool forward;
    int expected;
  } cases[] = {
      {0, true, 58},     {58, true, 166},   {166, true, 274}, {274, true, 274},
      {274, false, 216}, {216, false, 108}, {108, false, 0},  {0, false, 0},
      {30, false, 0},  // the first chip cut at the left edge shows from its start
  };
  for (const auto& c : cases)
    EXPECT_EQ(chipStripStep(four, c.offset, 150, 274, c.forward), c.expected) << c.offset << " " << c.forward;
  // A chip wider than the strip shows from its start; past it, the strip's end.
  EXPECT_EQ(chipStripStep({{0, 60}, {68, 400}}, 0, 150, 250, true), 68);
  // The only chip already shows from its start and still does not fit, so the step goes to the
  // largest offset, 300 - 150 = 150, and its other end can be reached.
  EXPECT_EQ(chipStripStep({{0, 300}}, 0, 150, 150, true), 150);
}

// With the hint hidden for want of room, a drag of folders over the view still lights the row
// the chips are in; a drag of text does not, and the light goes when the drag leaves.
TEST_F(BuildFilesTest, ADragOfFoldersLightsTheChipRowAlsoWhereTheHintHasNoRoom) {
  MainWindow& window = fixture.openWindow();
  window.resize(window.minimumSize());
  const std::vector<std::string> shown = fixture.builds->locations();  // a copy: removing changes the list
  for (const auto& location : shown) fixture.builds->removeLocation(location);
  for (const char* folder : {"Client work for the spring catalogue", "Experiments and old prototypes"})
    fixture.builds->addLocation(fixture.tree.folder(folder));
  drainEvents();
  ASSERT_FALSE(view().dropHint()->isVisible());
  QWidget* row = view().locationsRow();
  // Taken before any drag. Later pictures are compared with it pixel by pixel at the same places,
  // so the row has to keep its size.
  const QImage still = row->grab().toImage();
  // Returns whether the view accepted the drag. The drag is only entered, not dropped, so the
  // highlight stays for the picture that follows.
  auto dragOver = [&](QMimeData& data) {
    QDragEnterEvent enter(view().rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view(), &enter);
    drainEvents();
    return enter.isAccepted();
  };
  auto changedPixels = [&](const QImage& image) {
    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) changed += image.pixel(x, y) != still.pixel(x, y);
    return changed;
  };

  QMimeData text;
  text.setText(QStringLiteral("Projects"));
  // The refused drag comes first, while the row is still unlit, so that a wrong highlight cannot
  // be mistaken for one left over.
  EXPECT_FALSE(dragOver(text));
  EXPECT_EQ(changedPixels(row->grab().toImage()), 0) << "text is not a folder";

  UriListMimeData folders(QByteArray::fromStdString(fileUri(fixture.tree.folder("more"))) + "\r\n");
  EXPECT_TRUE(dragOver(folders));
  // More changed pixels than the row is wide means more than a single line across it, so a few
  // stray pixels do not pass.
  EXPECT_GT(changedPixels(row->grab().toImage()), row->width()) << "the row's outline and tint show";
  EXPECT_FALSE(view().dropHint()->isVisible());

  QDragLeaveEvent leave;
  QApplication::sendEvent(&view(), &leave);
  drainEvents();
  // The picture has to match the first one exactly, so no trace of the tint stays behind.
  EXPECT_EQ(changedPixels(row->grab().toImage()), 0);
}

// Escape leaves the review sheet; the keyboard focus goes back to the button that opened it,
// with its ring showing, so that someone on the keyboard carries on from there.
TEST_F(BuildFilesTest, EscapeFromTheReviewReturnsTheFocusToTheReviewButtonWithItsRing) {
  scanThreeProjects();
  QTest::mouseClick(view().list()->viewport(), Qt::LeftButton, {}, centreOf(site_, FindingDelegate::check));
  QPushButton* review = view().reviewButton();
  ASSERT_TRUE(review->isEnabled());
  // The focus is given as the Tab key would give it, and Space then opens the review without the
  // mouse.
  review->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(fixture.window->focusWidget(), review);
  QTest::keyClick(review, Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return fixture.window->reviewSheet() && fixture.window->reviewSheet()->isVisible(); }));
  // The content behind the sheet is disabled, and Qt takes the focus away from a disabled widget.
  // That is why it has to be given back on purpose afterwards.
  EXPECT_FALSE(fixture.window->contentRow()->isEnabled());
  // The attribute is off before Escape, so finding it on at the end shows that the return of the
  // focus set it.
  ASSERT_FALSE(fixture.window->testAttribute(Qt::WA_KeyboardFocusChange));

  QTest::keyClick(fixture.window->reviewSheet(), Qt::Key_Escape);
  // Waits for the sheet to go and for the coordinator to be idle, since the review counts as work
  // until it is left.
  ASSERT_TRUE(waitUntil([&] { return !fixture.coordinator.busy() && !fixture.window->reviewSheet(); }));
  drainEvents();
  EXPECT_EQ(fixture.window->focusWidget(), review);
  EXPECT_TRUE(fixture.window->testAttribute(Qt::WA_KeyboardFocusChange)) << "the style draws the ring only then";
  // Leaving the review keeps the tick, so the same review can be opened again at once.
  EXPECT_EQ(projects(fixture.builds->selected()), (std::set<std::string>{"site"}));
}

// On the dark palette a finding's check box is found at a glance, a blocked finding's is
// fainter, and neither is filled like a selection.
TEST_F(BuildFilesTest, FindingCheckBoxesStandOutOnTheDarkPalette) {
  AppLook look(darkPalette());
  scanThreeProjects();
  // One box is ticked so that the picture holds all three kinds: ticked, free and blocked.
  QTest::mouseClick(view().list()->viewport(), Qt::LeftButton, {}, centreOf(rust_, FindingDelegate::check));
  drainEvents();
  RowListView* list = view().list();
  const QImage image = list->viewport()->grab().toImage();
  const QColor base = list->palette().color(QPalette::Base);
  // The delegate gives only the centre, so the box is rebuilt from the style's indicator size. It
  // is widened by one pixel on each side, so that an outline which rounding moved is still inside.
  const auto boxOf = [&](const std::string& url) {
    const QPoint centre = centreOf(url, FindingDelegate::check);
    const int w = list->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const int h = list->style()->pixelMetric(QStyle::PM_IndicatorHeight);
    return QRect(centre.x() - w / 2, centre.y() - h / 2, w, h).adjusted(-1, -1, 1, 1);
  };
  const double site = test::edgeContrast(image, boxOf(site_), base);
  const double ticked = test::edgeContrast(image, boxOf(rust_), base);
  const double blocked = test::edgeContrast(image, boxOf(blocked_), base);
  EXPECT_GE(site, 3.0);
  EXPECT_GE(ticked, 3.0);
  EXPECT_GE(blocked, 1.5);
  // The lower limit keeps the blocked box visible, and this comparison keeps it fainter than one
  // that can be ticked.
  EXPECT_LT(blocked, site);
  // Since the box was widened by one pixel, this point lies three pixels inside the real one, past
  // its outline. It is the unticked box, so its colour has to stay close to the list's background.
  const QPoint inside = boxOf(site_).topLeft() + QPoint(4, 4);
  EXPECT_LT(test::contrast(image.pixelColor(inside), base), 1.3);
}

}  // namespace
}  // namespace orvane
