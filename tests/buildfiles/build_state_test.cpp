/*
 * Takes a BuildState through whole scans of folders on disk and checks what it publishes:
 * findings, status texts, issues, saved locations and the outcome of a review. A test lays out
 * projects, calls start() to build the state on the fixture's services, then starts a scan or
 * waits for one. The work runs partly in the background and reports through Qt signals, so results
 * are read after scanDone() or another wait. Handlers connected in start() record the statuses and
 * count the finished scans, which lets tests compare the order and number of changes as well as
 * the end result.
 */
#include "buildfiles/build_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <filesystem>

#include "core/file_system.h"
#include "services/growth_history.h"
#include "services/growth_store.h"
#include "support/build_fixtures.h"
#include "support/model_fixture.h"

namespace orvane {
namespace {

using test::waitUntil;

// Far enough away that only the tests that want a timer see one fire.
constexpr BuildStateTimings kNoTimers{std::chrono::hours(1), std::chrono::hours(1)};

class BuildStateTest : public ::testing::Test {
 protected:
  // Background work is waited for before the members are destroyed. The pointer is null if a test
  // ended before it built a state.
  ~BuildStateTest() override {
    if (state) state->waitForWork();
  }

  // The returned path is the project's node_modules folder, the url a finding for it will have,
  // and not the project folder.
  std::string project(const std::string& relative, std::size_t bytes) {
    return test::javaScriptProject(fixture.tree, relative, bytes);
  }

  // The saved list goes into the settings before the state is built on them. With an empty list
  // the settings stay untouched, as if no locations had been saved.
  void start(std::vector<std::string> saved, BuildStateTimings timings = kNoTimers) {
    if (!saved.empty()) fixture.settings.lists[BuildState::kLocationsKey] = std::move(saved);
    state = std::make_unique<BuildState>(
        BuildStateServices{fixture.settings, fixture.access, fixture.volumes, fixture.clock, fixture.coordinator,
                           fixture.events},
        timings);
    // The handlers are connected once the state exists, so signals sent during its construction
    // are not recorded.
    QObject::connect(state.get(), &BuildState::statusChanged,
                     [this] { statuses.push_back(state->status().toStdString()); });
    // The signal comes at the start of a scan too; adding the negated flag counts only the changes
    // that leave the state idle.
    QObject::connect(state.get(), &BuildState::scanningChanged, [this] { scansFinished += !state->scanning(); });
  }

  // When scanning has ended, the remaining work is waited for and its events are delivered, so
  // that late results are in too. The comma expression is there to yield true. If the first wait
  // runs out, the rest is skipped and the answer is false. Without a scan under way the first wait
  // is over at once.
  bool scanDone() {
    return waitUntil([&] { return !state->scanning(); }) && (state->waitForWork(), test::drainEvents(), true);
  }

  // Keeps the order of the state's list, so comparing the result checks the sorting as well.
  std::vector<std::string> findingURLs() const {
    std::vector<std::string> urls;
    for (const auto& finding : state->findings()) urls.push_back(finding.url);
    return urls;
  }

  // Has to stay above state: members are destroyed in reverse order, so the services outlive the
  // state built on them.
  test::ModelFixture fixture{"builds"};
  std::unique_ptr<BuildState> state;
  std::vector<std::string> statuses;
  int scansFinished = 0;
};

TEST_F(BuildStateTest, AScanFindsMeasuresFiltersAndSortsWithItsStatusTexts) {
  const std::string big = project("work/big", 3'000'000);
  const std::string medium = project("work/medium", 1'500'000);
  // This one is measured like the others, hence the 3 in the status texts, but is too small to
  // stay in the list.
  project("work/tiny", 10);
  start({fixture.tree.path("work")});

  state->scan();
  EXPECT_TRUE(state->scanning());
  ASSERT_TRUE(scanDone());
  EXPECT_EQ(findingURLs(), (std::vector<std::string>{big, medium}));
  EXPECT_GE(state->findings()[0].size, 3'000'000);
  EXPECT_TRUE(state->scanIssues().empty());
  EXPECT_EQ(state->status(), "");
  EXPECT_EQ(state->lastScan(), fixture.clock.now());
  EXPECT_EQ(scansFinished, 1);

  // The checks below index from both ends of the list, so a shorter one has to end the test here.
  ASSERT_GE(statuses.size(), 5u);
  EXPECT_EQ(statuses[0], "Looking for build files\u2026");
  EXPECT_EQ(statuses[1], "Looking in work\u2026");
  // Its position is not fixed, as the number of texts before it may vary.
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Measuring 3 items\u2026"), statuses.end());
  EXPECT_EQ(statuses[statuses.size() - 2], "Measuring 3 of 3\u2026");
  EXPECT_EQ(statuses.back(), "");
}

TEST_F(BuildStateTest, EachLocationTellsItsTotalAndItsMeasurementADayOlder) {
  const std::string work = fixture.tree.path("work");
  const std::string absent = fixture.tree.path("absent");
  project("work/big", 3'000'000);
  // The time has to come back equal after its trip through the history file, hence whole seconds.
  // At 30 hours it is more than a day old.
  const WallTime earlier = std::chrono::floor<std::chrono::seconds>(fixture.clock.now() - std::chrono::hours(30));
  const GrowthStore store;
  GrowthHistory history;
  history[buildLocationGrowthKey(work)] = {{earlier, 1'000'000}};
  history[buildLocationGrowthKey(absent)] = {{earlier, 7'000'000}};
  ASSERT_TRUE(writeAtomically(store.file(), historyText(history)));
  start({work, absent});
  int changes = 0;
  QObject::connect(state.get(), &BuildState::locationGrowthChanged, [&] { ++changes; });
  state->scan();
  ASSERT_TRUE(scanDone());
  // One signal covers both locations.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(state->locationTotal(work), state->findings().front().size);
  EXPECT_EQ(state->previousMeasurement(work), (Measurement{earlier, 1'000'000}));
  EXPECT_EQ(state->locationTotal(absent), -1) << "not there: not measured";
  EXPECT_FALSE(state->previousMeasurement(absent));
  std::ostringstream log;
  const GrowthHistory kept = store.read(log);
  // The scan adds its own total behind the entry written above, so back() is the new one.
  EXPECT_EQ(kept.at(buildLocationGrowthKey(work)).back().bytes, state->findings().front().size);
  EXPECT_EQ(kept.at(buildLocationGrowthKey(absent)).size(), 1u) << "an absent location keeps its history";
  // The store has no path of its own from this test, so the file would still be there for the next
  // one.
  std::filesystem::remove(store.file());
}

TEST_F(BuildStateTest, TwoScansInARowLeaveOnlyTheSecondScansResults) {
  project("first/app", 2'000'000);
  const std::string second = project("second/app", 2'000'000);
  start({fixture.tree.path("first")});
  state->scan();
  // The event loop does not run between these calls, so whatever the first scan posts to it
  // arrives after its location is gone.
  state->removeLocation(fixture.tree.path("first"));
  state->addLocation(fixture.tree.path("second"));
  // Texts up to here belong to the first scan and may name its folder.
  const std::size_t secondStart = statuses.size();
  state->scan();
  ASSERT_TRUE(scanDone());

  EXPECT_EQ(findingURLs(), std::vector<std::string>{second});
  // Two scans were started but only one end is announced: the second takes over without an end for
  // the first.
  EXPECT_EQ(scansFinished, 1);
  for (std::size_t i = secondStart; i < statuses.size(); ++i)
    EXPECT_EQ(statuses[i].find("first"), std::string::npos) << statuses[i];
  EXPECT_EQ(fixture.settings.lists[BuildState::kLocationsKey], std::vector<std::string>{fixture.tree.path("second")});
}

TEST_F(BuildStateTest, LocationsThatContainEachOtherGiveEachFindingOnce) {
  const std::string modules = project("work/app", 2'000'000);
  // The second location lies inside the first, so both lead to the same node_modules.
  start({fixture.tree.path("work"), fixture.tree.path("work/app")});
  state->scan();
  ASSERT_TRUE(scanDone());
  EXPECT_EQ(findingURLs(), std::vector<std::string>{modules});
}

TEST_F(BuildStateTest, SizesArePublishedTogetherNotOneByOne) {
  // At 1,100,000 bytes each project is large enough to stay in the finished list, unlike the
  // 10-byte one in the first test.
  for (int k = 0; k < 30; ++k) project("work/p" + std::to_string(k), 1'100'000);
  BuildStateTimings timings = kNoTimers;
  // With an hour between timed publications, none falls due while the sizes come in.
  timings.publishInterval = std::chrono::hours(1);
  start({fixture.tree.path("work")}, timings);
  int publications = 0;
  bool measuring = false;
  QObject::connect(state.get(), &BuildState::statusChanged, [&] {
    // Once true it stays true, since the later texts read "Measuring n of 30" and no longer match.
    measuring = measuring || state->status().startsWith("Measuring 30 items");
  });
  // Adds 1 only after measuring was announced, so the lists published during the search are left
  // out.
  QObject::connect(state.get(), &BuildState::findingsChanged, [&] { publications += measuring; });
  state->scan();
  ASSERT_TRUE(scanDone());
  // Listed before measuring started; then the 30 sizes at once and the finished list.
  EXPECT_EQ(publications, 2);
  EXPECT_EQ(state->findings().size(), 30u);
  EXPECT_TRUE(std::all_of(state->findings().begin(), state->findings().end(), [](const Finding& f) { return f.size > 0; }));
}

TEST_F(BuildStateTest, AFindingWhoseMeasurementFailsStaysUnselectableAndUnknown) {
  const std::string modules = project("work/app", 2'000'000);
  // A fifo blocks the inspection, so the folder is left to the size walk...
  fixture.tree.fifo("work/app/node_modules/pipe");
  start({fixture.tree.path("work")});
  // ...and it disappears between the search and its measurement.
  QObject::connect(state.get(), &BuildState::statusChanged, [&] {
    if (state->status().startsWith("Measuring 1 items")) std::filesystem::remove_all(modules);
  });
  state->scan();
  ASSERT_TRUE(scanDone());
  ASSERT_EQ(state->findings().size(), 1u);
  const Finding& finding = state->findings()[0];
  // A size of -1 means not measured. Such a finding is kept in the list, not dropped as too small.
  EXPECT_EQ(finding.size, -1);
  EXPECT_FALSE(finding.selectable);
  EXPECT_EQ(finding.verdict, Verdict::unknown);
  EXPECT_EQ(finding.what, "Incomplete measurement. Scan again or choose a smaller folder.");
}

TEST_F(BuildStateTest, UnavailableLocationsAreReportedAndKept) {
  const std::string deleted = fixture.tree.path("deleted");
  // This folder exists but lies outside the granted tree, while the deleted one lies inside it and
  // is missing. Both get the same sentence.
  test::FixtureTree outside("outside", test::testRoot());
  start({deleted, outside.root()});
  state->scan();
  ASSERT_TRUE(scanDone()) << "nothing to scan ends the scan";
  EXPECT_EQ(state->scanIssues(), (std::vector<std::string>{"Unavailable or missing access: " + deleted,
                                                           "Unavailable or missing access: " + outside.root()}));
  EXPECT_EQ(state->locations(), (std::vector<std::string>{deleted, outside.root()}));
  // No location could be scanned, so no scan time is recorded.
  EXPECT_EQ(state->lastScan(), std::nullopt);
}

// A location on a dead network share: asking whether it is there never returns.
TEST_F(BuildStateTest, ALocationThatHangsIsLeftOutWithoutHoldingTheMainThreadOrMoreThreads) {
  const std::string big = project("work/big", 3'000'000);
  const std::string dead = fixture.tree.folder("share");
  std::mutex lock;
  std::condition_variable released;
  bool open = false;
  int deadChecks = 0, hanging = 0;
  fixture.settings.lists[BuildState::kLocationsKey] = {dead, fixture.tree.path("work")};
  BuildStateTimings timings = kNoTimers;
  timings.locationCheckLimit = std::chrono::milliseconds(50);
  // Built by hand because start() does not pass a location check. Its signal handlers are missing
  // here too, so statuses and scansFinished stay as they are.
  state = std::make_unique<BuildState>(
      BuildStateServices{fixture.settings, fixture.access, fixture.volumes, fixture.clock, fixture.coordinator,
                         fixture.events,
                         [&](const std::string& location) {
                           if (location != dead) return isExistingFolder(location);
                           std::unique_lock hold(lock);
                           ++deadChecks;
                           ++hanging;
                           // Waiting gives up the lock, so the test can take it while the check
                           // hangs. The check uses the test's local variables by reference, so it
                           // must not outlive them.
                           released.wait(hold, [&] { return open; });
                           --hanging;
                           // Wakes the test, which waits on the same condition variable for
                           // hanging to reach 0.
                           released.notify_all();
                           return true;
                         }},
      timings);
  // The second round meets the check left hanging by the first and must still scan the other
  // location.
  for (int scan = 0; scan < 2; ++scan) {
    state->scan();  // returns while the check hangs
    EXPECT_TRUE(state->scanning());
    ASSERT_TRUE(scanDone());
    EXPECT_EQ(findingURLs(), std::vector<std::string>{big});
    EXPECT_EQ(state->scanIssues(), std::vector<std::string>{"Unavailable or missing access: " + dead});
  }
  // The check changes the counters on another thread, so they are read under the lock.
  std::unique_lock hold(lock);
  EXPECT_EQ(deadChecks, 1) << "a check still hanging is not asked again";
  open = true;
  released.notify_all();
  released.wait(hold, [&] { return hanging == 0; });  // the check left behind ends before its state goes
}

TEST_F(BuildStateTest, WithoutGrantsThereIsNothingToScanUntilAccessIsGiven) {
  fixture.access.remove(fixture.tree.root());
  start({});
  EXPECT_TRUE(state->locations().empty());
  state->scan();
  EXPECT_FALSE(state->scanning());

  // Even a scan with nothing to do announces its end once, so the counts awaited below go on from
  // 1 to 2 and 3.
  EXPECT_EQ(scansFinished, 1);

  const std::string modules = project("work/app", 2'000'000);
  // The new grant also becomes the location, without a call to addLocation().
  fixture.access.add(fixture.tree.path("work"));
  ASSERT_TRUE(waitUntil([&] { return scansFinished == 2; })) << "a grant change rescans";
  EXPECT_EQ(state->locations(), std::vector<std::string>{fixture.tree.path("work")});
  ASSERT_TRUE(scanDone());
  EXPECT_EQ(findingURLs(), std::vector<std::string>{modules});

  fixture.access.remove(fixture.tree.path("work"));
  ASSERT_TRUE(waitUntil([&] { return scansFinished == 3; }));
  EXPECT_TRUE(state->locations().empty());
  EXPECT_TRUE(fixture.settings.lists[BuildState::kLocationsKey].empty());
  ASSERT_TRUE(scanDone());
}

TEST_F(BuildStateTest, AddingAndRemovingLocationsKeepsOnePathEachAndSavesThem) {
  const std::string a = fixture.tree.folder("a");
  const std::string b = fixture.tree.folder("b");
  start({a});
  state->addLocation(b + "/");
  state->addLocation(a);
  state->addLocation(fixture.tree.path("missing"));
  test::FixtureTree outside("outside", test::testRoot());
  state->addLocation(fixture.tree.file("file"));
  // Only b was added: a is already listed, one path does not exist and one is a file. The path
  // keeps the slash it was given with.
  EXPECT_EQ(state->locations(), (std::vector<std::string>{a, b + "/"}));
  EXPECT_EQ(fixture.settings.lists[BuildState::kLocationsKey], (std::vector<std::string>{a, b + "/"}));
  // Given without the slash, b still matches the saved "b/", so paths are not compared as plain
  // text here.
  state->removeLocation(b);
  EXPECT_EQ(state->locations(), std::vector<std::string>{a});
  EXPECT_EQ(fixture.settings.lists[BuildState::kLocationsKey], std::vector<std::string>{a});
}

TEST_F(BuildStateTest, TheFirstScanRunsByItselfAndAMountRescansItsLocations) {
  const std::string modules = project("drive/app", 2'000'000);
  // Even a delay of 0 needs the event loop, so no scan is running yet when start() returns.
  start({fixture.tree.path("drive")}, {std::chrono::milliseconds(0), std::chrono::hours(1)});
  EXPECT_FALSE(state->scanning());
  ASSERT_TRUE(waitUntil([&] { return state->lastScan().has_value(); }));
  EXPECT_EQ(findingURLs(), std::vector<std::string>{modules});

  // The mount point lies above the location, which is enough for a rescan.
  emit fixture.events.mounted(QByteArray::fromStdString(fixture.tree.root()));
  ASSERT_TRUE(waitUntil([&] { return scansFinished >= 2; }));
  ASSERT_TRUE(scanDone());
  EXPECT_EQ(findingURLs(), std::vector<std::string>{modules});
}

TEST_F(BuildStateTest, OnlyAMountHoldingALocationRescansAndNoMountReannouncesTheGrants) {
  project("stick/work/app", 2'000'000);
  start({fixture.tree.path("stick/work")});
  state->scan();
  ASSERT_TRUE(scanDone());
  int scansStarted = 0, grantChanges = 0;
  QObject::connect(state.get(), &BuildState::scanningChanged, [&] { scansStarted += state->scanning(); });
  QObject::connect(&fixture.access, &Access::rootsChanged, [&] { ++grantChanges; });
  // The setup may have written settings already, so only the difference counts.
  const int writes = fixture.settings.writes;

  for (const char* point : {"/var/lib/docker/overlay2/3f2a/merged", "/run/netns/cni-4f1c", "/snap/core22/1380",
                            "/run/user/1000/doc", "/tmp/.mount_AppImage"})
    emit fixture.events.mounted(QByteArray(point));
  // A rescan waiting in the event loop gets its chance to start before the zeros are checked.
  test::drainEvents();
  EXPECT_EQ(scansStarted, 0);
  EXPECT_EQ(grantChanges, 0);
  EXPECT_EQ(fixture.settings.writes, writes) << "the grants file is not rewritten";

  emit fixture.events.mounted(QByteArray::fromStdString(fixture.tree.path("stick")));
  ASSERT_TRUE(waitUntil([&] { return scansStarted == 1; }));
  ASSERT_TRUE(scanDone());
  EXPECT_EQ(scansStarted, 1);
  EXPECT_EQ(grantChanges, 0);
}

TEST_F(BuildStateTest, AScanAskedForBeforeTheFirstOneStandsInForItAndKeepsItsTicks) {
  project("work/app", 2'000'000);
  // The 100 ms leave time to ask for a scan first, and the 300 ms waited below would show the
  // automatic one if it still came.
  start({fixture.tree.path("work")}, {std::chrono::milliseconds(100), std::chrono::hours(1)});
  int scansStarted = 0;
  QObject::connect(state.get(), &BuildState::scanningChanged, [&] { scansStarted += state->scanning(); });
  state->scan();
  ASSERT_TRUE(scanDone());
  ASSERT_EQ(state->findings().size(), 1u);
  state->setSelected({state->findings()[0].id});

  // Well past the first scan's delay.
  EXPECT_FALSE(waitUntil([&] { return scansStarted > 1; }, std::chrono::milliseconds(300)));
  EXPECT_EQ(state->selected().size(), 1u);
}

TEST_F(BuildStateTest, TheRescanTimerScansAgain) {
  project("work/app", 2'000'000);
  start({fixture.tree.path("work")}, {std::chrono::hours(1), std::chrono::milliseconds(20)});
  // The test does not call scan(), and the automatic first scan is an hour away, so both finished
  // scans come from the 20 ms timer.
  ASSERT_TRUE(waitUntil([&] { return scansFinished >= 2; }));
}

TEST_F(BuildStateTest, ReviewingMovesTheSelectedFindingsAndForgetsThem) {
  const std::string moved = project("work/moved", 3'000'000);
  const std::string kept = project("work/kept", 2'000'000);
  start({fixture.tree.path("work")});
  state->scan();
  ASSERT_TRUE(scanDone());
  // The larger folder comes first, and the code below relies on findings()[0] being the one to
  // move.
  ASSERT_EQ(findingURLs(), (std::vector<std::string>{moved, kept}));

  state->setSelected({state->findings()[0].id});
  EXPECT_EQ(state->selectedBytes(), state->findings()[0].size);
  // This only leads to a plan in the coordinator; the folder is moved after confirmPlan() is given
  // its path.
  state->reviewSelected();
  ASSERT_TRUE(waitUntil([&] { return fixture.coordinator.plan().has_value(); }));
  ASSERT_EQ(fixture.coordinator.plan()->items.size(), 1u);
  EXPECT_EQ(fixture.coordinator.plan()->items[0].request.url, moved);
  // The request carries the location the finding came from as its root, not the project folder.
  EXPECT_EQ(fixture.coordinator.plan()->items[0].request.root, fixture.tree.path("work"));
  fixture.coordinator.confirmPlan({moved});
  ASSERT_TRUE(waitUntil([&] { return state->result().has_value(); }));

  EXPECT_EQ(state->result()->moved, 1);
  EXPECT_TRUE(state->selected().empty());
  EXPECT_EQ(findingURLs(), std::vector<std::string>{kept});
  EXPECT_FALSE(existence(moved).exists);
}

}  // namespace
}  // namespace orvane
