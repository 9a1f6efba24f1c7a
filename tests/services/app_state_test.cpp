/*
 * Drives the application state through its public calls and Qt signals, with fakes behind it for
 * volumes, running applications, the clock, notifications and the login item, and with a real
 * folder tree on disk. A test prepares the fakes and then calls start(), because constructing the
 * state already begins a measuring run. Work is done on other threads and its results arrive as
 * events, so a test waits for the work and drains the event queue before it checks anything.
 * Counts of runs, published drive lists and drive reads show how often each of these happened.
 */
#include "services/app_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "cleanup/action_log.h"
#include "cleanup/execution.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "quickclean/target_catalogue.h"
#include "services/bounded_volumes.h"
#include "services/drives.h"
#include "services/growth_history.h"
#include "services/growth_store.h"
#include "support/blocking_volumes.h"
#include "support/fake_login_item.h"
#include "support/model_fixture.h"
#include "support/system_fixtures.h"

namespace orvane {
namespace {

using test::drainEvents;
using test::waitUntil;

// Running applications whose every read hangs, as on a process stuck on a dead mount, until
// `release()`.
class HangingApplications final : public RunningApplications {
 public:
  explicit HangingApplications(const RunningApplications& apps) : apps_(apps) {}
  // Lets stuck reads out before the mutex and the condition variable they wait on are destroyed.
  ~HangingApplications() override { release(); }
  // Counts the call before blocking, so reads() already includes a read that hangs. The lock is
  // held until the return value is built, so release(), which needs the same lock to see hanging_
  // at 0, cannot return while one of these reads is still using apps_.
  std::vector<RunningApplication> current() const override {
    std::unique_lock lock(lock_);
    ++reads_;
    ++hanging_;
    released_.wait(lock, [this] { return open_; });
    --hanging_;
    released_.notify_all();
    return apps_.current();
  }
  void release() {
    std::unique_lock lock(lock_);
    open_ = true;
    released_.notify_all();
    released_.wait(lock, [this] { return hanging_ == 0; });  // the reads left behind leave first
  }
  int reads() const {
    std::lock_guard lock(lock_);
    return reads_;
  }

 private:
  // Not owned: the applications handed in must outlive this object.
  const RunningApplications& apps_;
  // Mutable because current() is const and still has to lock, count and wait.
  mutable std::mutex lock_;
  mutable std::condition_variable released_;
  mutable int reads_ = 0, hanging_ = 0;
  // Stays true once set, so reads made after release() pass straight through.
  bool open_ = false;
};

// Long enough that no timer fires during a test: refreshes and runs then come only from start()
// and from what the test itself does.
constexpr AppStateTimings kNoTimers{std::chrono::hours(1), std::chrono::hours(1)};

// Holds the fakes and the state under test. Test bodies pick the wait that fits the work they
// started: settle() for drive reads, measured() for category sizes, sized() for a folder listing.
class AppStateTest : public ::testing::Test {
 protected:
  AppStateTest() {
    // One ext4 root mount, so one drive, with its capacity looked up by the home folder: 200 GB
    // free of 500 GB, hence 300 GB in use.
    fixture.volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
    fixture.volumes.capacities[processHome()] = {200'000'000'000, 500'000'000'000, std::nullopt};
  }
  // Runs before the members are destroyed, so background work has ended while the fakes still
  // exist. The state is null if start() was never called.
  ~AppStateTest() override {
    if (state) state->waitForWork();
  }

  // A null volumes or apps selects the fixture's own fake. Calling this again after state.reset()
  // puts runs back to 1 but leaves published as it was.
  void start(AppStateTimings timings = kNoTimers, const VolumeHost* volumes = nullptr,
             const RunningApplications* apps = nullptr) {
    // The system locations point into the fixture tree, so system storage is measured there and
    // not on the real machine.
    state = std::make_unique<AppState>(AppStateServices{volumes ? *volumes : fixture.volumes, apps ? *apps : fixture.apps, fixture.clock, fixture.settings,
                                                        notifications, loginItem, fixture.access, fixture.coordinator,
                                                        fixture.events, test::systemLocationsIn(fixture.tree, "system")},
                                       timings);
    // A run starts by emptying the sizes; no result ever leaves them empty.
    QObject::connect(state.get(), &AppState::targetSizesChanged, [this] { runs += state->targetSizes().empty(); });
    // Connected after construction, so nothing emitted inside the constructor is counted; that is
    // why runs has to be set by hand below.
    QObject::connect(state.get(), &AppState::drivesChanged, [this] { ++published; });
    runs = 1;  // the one started by the constructor
  }
  // Refreshes read the drives off the main thread, and a refresh asked for during a read reads
  // once more after it.
  void settle() {
    // Events already queued go first, as they may start work to wait for. Round one ends the read
    // under way and delivers its result, which can start the follow-up read; round two ends that
    // one.
    drainEvents();
    for (int round = 0; round < 2; ++round) {
      state->waitForWork();
      drainEvents();
    }
  }
  // True once every category has a size. A run empties the sizes when it starts, but until then
  // the full set of the previous run passes at once, so a test must know that the new run has
  // begun.
  bool measured() {
    return waitUntil([&] { return state->targetSizes().size() == TargetCatalogue::all().size(); });
  }
  // After scanning ends, it also waits for remaining work and delivers its events, so late results
  // would show. If the scan does not end in time, && skips that part and the result is false.
  bool sized() {
    return waitUntil([&] { return !state->scanning(); }) && (state->waitForWork(), drainEvents(), true);
  }
  // Keeps the order of entries(), so comparing the result checks the sorting as well as the
  // contents.
  std::vector<std::string> entryURLs() const {
    std::vector<std::string> urls;
    for (const auto& entry : state->entries()) urls.push_back(entry.url);
    return urls;
  }

  test::ModelFixture fixture{"app"};
  test::FakeNotificationCenter notifications;
  test::FakeLoginItem loginItem;
  // Declared after the fakes, so it is destroyed before them.
  std::unique_ptr<AppState> state;
  // Drive reads made, and how many of them changed the drives.
  int refreshes() const { return fixture.volumes.tableReads; }
  int runs = 0;
  int published = 0;
};

// With 5 GB free of 500 GB and notifications turned on, the first drive read posts one alert. The
// login status is checked before settle(), so it has to be known as soon as the state is
// constructed.
TEST_F(AppStateTest, StartsWithNothingSelectedMeasuresEveryCategoryOnceAndChecksLowSpace) {
  fixture.settings.writeBool("lowSpaceNotifications", true);
  fixture.volumes.capacities[processHome()] = {5'000'000'000, 500'000'000'000, std::nullopt};
  loginItem.status = true;
  start();
  EXPECT_TRUE(state->selected().empty()) << "categories on by default are not selected";
  EXPECT_TRUE(state->loginOn());
  settle();
  EXPECT_EQ(state->disk().free, 5'000'000'000);
  ASSERT_EQ(state->drives().size(), 1u);
  EXPECT_EQ(state->freeSpaceText(), "5.0 GB");
  EXPECT_EQ(notifications.posted.size(), 1u);

  ASSERT_TRUE(measured());
  // Delivers whatever is still queued, so that a second run started by an event would be counted
  // before runs is checked.
  drainEvents();
  EXPECT_EQ(runs, 1) << "the grants restored before start do not measure again";
  for (const Target& target : TargetCatalogue::all()) {
    EXPECT_TRUE(state->targetSizes().contains(target.id)) << target.id;
    // Nothing under the home folder is granted but the fixture tree.
    EXPECT_EQ(state->targetIssues().at(target.id), "Folder access required") << target.id;
  }
}

TEST_F(AppStateTest, GrantingAFolderMeasuresAgainOnceAndWakingOnlyRefreshes) {
  start();
  ASSERT_TRUE(measured());
  settle();
  // Taken after settle(), so the reads made at start are already included and the sums below count
  // only later ones.
  const int refreshesBefore = refreshes();

  fixture.access.add(homeFolder());
  // Waits for the second run to start first; the sizes of the first run are still complete and
  // would satisfy measured() immediately.
  ASSERT_TRUE(waitUntil([&] { return runs == 2; }));
  ASSERT_TRUE(measured());
  settle();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(refreshes(), refreshesBefore + 1);
  // Zero without an issue means the folder was looked at and holds nothing, unlike the missing
  // access reported before the grant.
  EXPECT_EQ(state->targetSizes().at("dotcache"), 0);
  EXPECT_FALSE(state->targetIssues().contains("dotcache"));

  // Each event is settled before the next is sent. Sent together, they could share reads and the
  // count would no longer be one per event.
  for (auto event : {&SystemEvents::woke, &SystemEvents::unmounted, &SystemEvents::becameActive}) {
    (fixture.events.*event)();
    settle();
  }
  emit fixture.events.mounted("/media/x");
  settle();
  // One read for the grant, three for the events in the loop and one for the mount make 5.
  EXPECT_EQ(refreshes(), refreshesBefore + 5);
  // A burst of refreshes makes one read, and one more for what the first may have missed.
  for (int i = 0; i < 3; ++i) state->refresh();
  settle();
  // The three calls add two reads, 5 + 2 = 7: one starts at once, and the other two share the read
  // that follows it.
  EXPECT_EQ(refreshes(), refreshesBefore + 7);
  EXPECT_EQ(runs, 2) << "system events refresh without measuring";
}

// Separates reading from publishing: refreshes() goes up with each read, while published goes up
// only if the result differs from the one before.
TEST_F(AppStateTest, DrivesArePublishedOnlyWhenARefreshChangedThem) {
  start();
  settle();
  EXPECT_EQ(published, 1) << "the first read, replacing the placeholder";
  // Connected after the first read was delivered, so only the later change of free space counts.
  int diskChanges = 0;
  QObject::connect(state.get(), &AppState::diskChanged, [&] { ++diskChanges; });
  const int readsBefore = refreshes();
  state->refresh();
  settle();
  EXPECT_EQ(refreshes(), readsBefore + 1);
  EXPECT_EQ(published, 1) << "nothing changed";

  // A change of free space is published once; reading it again changes nothing.
  fixture.volumes.setCapacity(processHome(), {100'000'000'000, 500'000'000'000, std::nullopt});
  // The first pass finds 100 GB free instead of 200 GB and publishes; the second reads the same
  // value and stays silent, so published goes from 1 to 2.
  for (int read = 0; read < 2; ++read) {
    state->refresh();
    settle();
  }
  EXPECT_EQ(published, 2);
  EXPECT_EQ(diskChanges, 1);
  EXPECT_EQ(state->disk().free, 100'000'000'000);
  EXPECT_EQ(state->drives().front().info.free, 100'000'000'000);
}

TEST_F(AppStateTest, EachDriveReadSaysWhatTheHomeTrashHolds) {
  start();
  settle();
  EXPECT_EQ(state->drives().front().trash, (TrashSize{0, false, {}}));
  // The empty Trash has been published by now, so exactly one more publication is due for the new
  // file.
  const int before = published;
  const std::string held = appendComponent(trashFolder(), "files/held.bin");
  ASSERT_TRUE(createFolders(appendComponent(trashFolder(), "files")));
  ASSERT_TRUE(writeAtomically(held, std::string(200'000, 'x')));
  state->refresh();
  settle();
  // The expected size is the space allocated on disk, taken from the file itself, since it need
  // not equal the 200,000 bytes written.
  EXPECT_EQ(state->drives().front().trash, (TrashSize{statPath(held)->allocated, false, homeTrashFolder()}));
  EXPECT_EQ(published, before + 1);
  // Leaves the home Trash empty again, as this test expects to find it at its own start.
  std::filesystem::remove_all(trashFolder());
}

TEST_F(AppStateTest, DrivesAndCategoriesGiveTheirMeasurementADayOldAndAreKeptAtMostHourly) {
  const GrowthStore store;
  // A history left by an earlier test would supply older measurements, and the first read here
  // would not be the first on record.
  std::filesystem::remove(store.file());
  // The history keeps whole seconds.
  const WallTime first = std::chrono::floor<std::chrono::seconds>(fixture.clock.now());
  fixture.access.add(homeFolder());  // so the categories have sizes
  start();
  ASSERT_TRUE(measured());
  settle();
  EXPECT_TRUE(state->previousMeasurements().empty());
  const std::string drive = driveGrowthKey(state->drives().front().url);
  const std::string dotcache = categoryGrowthKey("dotcache");
  // The history can reach the file after the sizes reach the state, so the test polls the file
  // until the category is in it.
  ASSERT_TRUE(waitUntil([&] {
    std::ostringstream log;
    return store.read(log).contains(categoryGrowthKey("dotcache"));
  }));
  const auto written = statPath(store.file());
  ASSERT_TRUE(written);

  // A refresh within the hour leaves the file alone.
  fixture.clock.advance(std::chrono::minutes(20));
  state->refresh();
  settle();
  // The same inode means the file was not replaced by a new one.
  EXPECT_EQ(statPath(store.file())->inode, written->inode);

  // A day on, 1.2 GB more in use: the drive tells the change since its first measurement.
  fixture.clock.advance(std::chrono::hours(25));
  // Use rises from 500 - 200 = 300 GB to 500 - 198.8 = 301.2 GB, which gives the +1.2 GB below.
  // The measurement compared with is the first one, 25 hours and 20 minutes old by now.
  fixture.volumes.setCapacity(processHome(), {198'800'000'000, 500'000'000'000, std::nullopt});
  int changes = 0;
  QObject::connect(state.get(), &AppState::previousMeasurementsChanged, [&] { ++changes; });
  state->refresh();
  settle();
  ASSERT_TRUE(state->previousMeasurement(drive));
  EXPECT_EQ(*state->previousMeasurement(drive), (Measurement{first, 300'000'000'000}));
  // Only the first 14 characters are compared, up to and including the space after "since"; the
  // wording of the time is left out.
  EXPECT_EQ(changeText(state->previousMeasurement(drive), usedSpace(state->drives().front().info)).substr(0, 14),
            "+1.2 GB since ");
  EXPECT_EQ(changes, 1);
  // A refresh reads only the drives, so the category gets its earlier measurement once a run has
  // sized it again.
  EXPECT_FALSE(state->previousMeasurement(dotcache)) << "the categories are not measured yet";
  state->measureTargets();
  ASSERT_TRUE(waitUntil([&] { return state->previousMeasurement(dotcache).has_value(); }));
  EXPECT_EQ(state->previousMeasurement(dotcache)->time, first);
  EXPECT_TRUE(state->previousMeasurement(drive)) << "measuring the categories keeps the drives' ones";
}

// Creates one of the Library folders before start and removes it later, to show that a category is
// hidden or shown by what the latest run found.
TEST_F(AppStateTest, EachRunDecidesWhichLibraryCategoriesAreLeftOut) {
  fixture.access.add(homeFolder());
  const std::string derived = homeFolder() + "/Library/Developer/Xcode/DerivedData";
  ASSERT_TRUE(createFolders(derived));
  start();
  const std::set<std::string> libraryOnly{"audioPreviews", "derived", "devsupport", "sims", "simcache", "appcache"};
  EXPECT_EQ(state->hiddenTargets(), libraryOnly) << "until the first run has looked";
  int changes = 0;
  QObject::connect(state.get(), &AppState::hiddenTargetsChanged, [&] { ++changes; });
  ASSERT_TRUE(measured());
  drainEvents();
  // Only the folder of "derived" exists, so it is the one category that leaves the hidden set.
  std::set<std::string> expected = libraryOnly;
  expected.erase("derived");
  EXPECT_EQ(state->hiddenTargets(), expected);
  EXPECT_EQ(changes, 1);

  std::filesystem::remove_all(homeFolder() + "/Library");
  // Empties the sizes before it returns, so measured() below can only be satisfied by the new run.
  state->measureTargets();
  ASSERT_TRUE(measured());
  drainEvents();
  EXPECT_EQ(state->hiddenTargets(), libraryOnly);
  EXPECT_EQ(changes, 2);
}

TEST_F(AppStateTest, ANewRunDropsTheResultsOfTheOldOne) {
  start();
  const Uuid first = state->measurementID();
  // Called straight after start(), so results of the first run may still be on their way when the
  // second begins.
  state->measureTargets();
  EXPECT_NE(state->measurementID(), first);
  EXPECT_TRUE(state->targetSizes().empty());
  ASSERT_TRUE(measured());
  // Gives late results of the first run the chance to arrive after the second is complete; the
  // number of sizes must not change.
  state->waitForWork();
  drainEvents();
  EXPECT_EQ(state->targetSizes().size(), TargetCatalogue::all().size()) << "each category reported once per run";
}

TEST_F(AppStateTest, SystemStorageIsMeasuredOnlyWhileTurnedOnAndTheChoiceIsStored) {
  // The files exist before start, so the empty rows below come from the setting being off and not
  // from missing data.
  test::fillSystemStorage(fixture.tree, "system");
  const std::string key(kMeasureSystemStorageKey);
  start();
  int changes = 0;
  QObject::connect(state.get(), &AppState::systemStorageChanged, [&changes] { ++changes; });
  ASSERT_TRUE(measured());
  settle();
  EXPECT_FALSE(state->measuresSystemStorage()) << "off by default";
  EXPECT_TRUE(state->systemStorage().empty());
  EXPECT_EQ(changes, 0);

  state->setMeasureSystemStorage(true);
  EXPECT_EQ(fixture.settings.readBool(key), true);
  EXPECT_TRUE(state->systemStorage().empty()) << "measured off the main thread";
  settle();
  // Computed directly from the same locations, so the test compares the state with the function
  // that makes the rows. The check for four rows keeps two empty lists from passing as equal.
  const auto expected = systemStorageRows(test::systemLocationsIn(fixture.tree, "system"));
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(state->systemStorage(), expected);
  EXPECT_EQ(changes, 1);

  // Each run measures them again; the rows stay meanwhile, and the same rows tell nobody.
  state->measureTargets();
  EXPECT_EQ(state->systemStorage(), expected);
  ASSERT_TRUE(measured());
  settle();
  // Still the one change from turning it on: the second measurement gave equal rows.
  EXPECT_EQ(changes, 1);

  // Off: the rows go at once, and a measurement still running is dropped.
  state->setMeasureSystemStorage(true);
  state->measureTargets();
  state->setMeasureSystemStorage(false);
  EXPECT_EQ(fixture.settings.readBool(key), false);
  EXPECT_TRUE(state->systemStorage().empty());
  // Lets the measurement started before the switch went off come to its end, so the next check
  // shows that its rows are not put back.
  settle();
  EXPECT_TRUE(state->systemStorage().empty());
  // Turning it off adds one change to the earlier one; a late result would have made it three.
  EXPECT_EQ(changes, 2);

  // The stored choice holds for the next start.
  fixture.settings.writeBool(key, true);
  // The old state is gone before the new one reads the stored choice, which was just set back to
  // true.
  state.reset();
  start();
  EXPECT_TRUE(state->measuresSystemStorage());
  ASSERT_TRUE(measured());
  settle();
  EXPECT_EQ(state->systemStorage(), expected);
}

TEST_F(AppStateTest, AHomeOnADeadShareShowsCapacityUnavailableWithoutHoldingTheMainThread) {
  fixture.settings.writeBool("lowSpaceNotifications", true);
  test::BlockingVolumes blocking(fixture.volumes, {processHome()});
  // Each capacity read gives up after 50 ms, so settle() ends although the home folder does not
  // answer.
  const BoundedVolumeHost bounded(blocking, std::chrono::milliseconds(50));
  start(kNoTimers, &bounded);
  state->refresh();  // returns while the read still hangs
  // No events have been drained yet, so nothing can have been delivered even if the read has
  // already given up.
  EXPECT_EQ(published, 0);
  settle();
  ASSERT_EQ(state->drives().size(), 1u);
  EXPECT_EQ(state->drives()[0].info.total, 0) << "shown as \u201CCapacity unavailable\u201D";
  EXPECT_EQ(state->disk().total, 0);
  EXPECT_TRUE(notifications.posted.empty()) << "an unreadable drive is never low";
  EXPECT_EQ(blocking.reads(), 1) << "the second refresh does not strand another thread";

  blocking.release();
  // The stuck thread needs a moment to return after release(), and until it has, a refresh finds
  // no capacity. So the test keeps refreshing until the real total appears.
  ASSERT_TRUE(waitUntil([&] {
    state->refresh();
    settle();
    return state->disk().total == 500'000'000'000;
  }));
}

TEST_F(AppStateTest, RunningApplicationsAreNamedOnceEach) {
  const RunningApplication studio{"com.google.android.studio", "Android Studio"};
  // The same application is listed twice, and its name must come out once.
  fixture.apps.apps = {studio, {"com.apple.dt.Xcode", "Xcode"}, studio};
  start();
  settle();
  EXPECT_EQ(state->running(), (std::vector<std::string>{"Android Studio", "Xcode"}));
}

TEST_F(AppStateTest, AHangingReadOfRunningApplicationsHoldsNeitherTheMainThreadNorMoreThreads) {
  fixture.apps.apps = {{"com.google.android.studio", "Android Studio"}};
  HangingApplications hanging(fixture.apps);
  AppStateTimings timings = kNoTimers;
  // A refresh waits at most this long for the applications, so the drives are still read while
  // that read hangs.
  timings.runningReadLimit = std::chrono::milliseconds(50);
  start(timings, nullptr, &hanging);
  for (int i = 0; i < 3; ++i) {
    state->refresh();  // returns while the read hangs
    settle();
  }
  EXPECT_TRUE(state->running().empty()) << "nothing known yet";
  // Three refreshes were settled, but the later two found the first read unfinished and did not
  // start their own.
  EXPECT_EQ(hanging.reads(), 1) << "a read still hanging is not asked again";
  EXPECT_GE(refreshes(), 3) << "the drives are read meanwhile";

  hanging.release();
  // Refreshes repeatedly, because the names arrive only with a refresh made after the stuck read
  // has ended.
  ASSERT_TRUE(waitUntil([&] {
    state->refresh();
    settle();
    return !state->running().empty();
  }));
  EXPECT_EQ(state->running(), std::vector<std::string>{"Android Studio"});
}

TEST_F(AppStateTest, TimersRefreshAndMeasure) {
  start({std::chrono::milliseconds(10), std::chrono::milliseconds(30)});
  // Runs begins at 1 for the one made at start, so reaching 3 takes two more, and here only the
  // timers can start them.
  ASSERT_TRUE(waitUntil([&] { return refreshes() >= 2 && runs >= 3; }));
}

// Follows a cleanup from selection to result: the review puts a plan into the coordinator,
// confirming its paths carries it out, and the result comes back to the state, which then clears
// the selection and starts a run.
TEST_F(AppStateTest, AQuickCleanEmptiesTheSelectionAndMeasuresAgain) {
  fixture.access.add(homeFolder());
  const std::string cached = homeFolder() + "/Library/Developer/Xcode/DerivedData/App-abc";
  ASSERT_TRUE(createFolders(cached));
  ASSERT_TRUE(writeAtomically(cached + "/blob", std::string(10'000, 'x')));
  start();
  ASSERT_TRUE(measured());
  EXPECT_GT(state->targetSizes().at("derived"), 0);

  state->setSelected({"derived"});
  state->reviewQuickClean();
  ASSERT_TRUE(waitUntil([&] { return fixture.coordinator.plan().has_value(); }));
  ASSERT_EQ(fixture.coordinator.plan()->items.size(), 1u);
  // The plan names the folder inside DerivedData, not DerivedData itself.
  EXPECT_EQ(fixture.coordinator.plan()->items[0].request.url, cached);
  fixture.coordinator.confirmPlan({cached});
  ASSERT_TRUE(waitUntil([&] { return state->lastResult().has_value(); }));
  EXPECT_EQ(state->lastResult()->moved, 1);
  EXPECT_TRUE(state->selected().empty());
  // The new run has started by the time the result is visible, so measured() below waits for new
  // sizes instead of accepting the old ones.
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(measured());
  EXPECT_EQ(state->targetSizes().at("derived"), 0);
  EXPECT_FALSE(existence(cached).exists);
}

TEST_F(AppStateTest, TheLoginSwitchShowsTheRealStatusAndLogsFailures) {
  start();
  state->setOpenAtLogin(true);
  EXPECT_TRUE(state->loginOn());

  // Remains set to the end of the test, so both later attempts fail and loginOn() has to follow
  // the status the login item reports, not the value asked for.
  loginItem.failure = "The autostart folder is read-only.";
  state->setOpenAtLogin(false);
  EXPECT_TRUE(state->loginOn()) << "the entry is still there";
  loginItem.status = false;
  state->setOpenAtLogin(true);
  EXPECT_FALSE(state->loginOn());

  auto log = readWholeFile(ActionLog::logPath());
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("\"LOGIN ITEM\""), std::string::npos);
  EXPECT_NE(log->find("The autostart folder is read-only."), std::string::npos);
}

TEST_F(AppStateTest, ExploreListsMeasuresAndSortsLargestFirst) {
  auto& tree = fixture.tree;
  tree.file("small.txt", std::string(10, 's'));
  tree.file("big/blob", std::string(100'000, 'b'));
  tree.file("medium.bin", std::string(20'000, 'm'));
  // Five items are made but three are expected: this file and the symbolic link are not listed.
  tree.file(".DS_Store");
  tree.link("link", "big");
  start();
  state->open(tree.root());
  EXPECT_TRUE(state->scanning());
  ASSERT_TRUE(sized());
  EXPECT_EQ(entryURLs(), (std::vector<std::string>{tree.path("big"), tree.path("medium.bin"), tree.path("small.txt")}));
  EXPECT_EQ(state->scanIssue(), std::nullopt);
  EXPECT_TRUE(state->entries()[0].isDir);
}

TEST_F(AppStateTest, ExploreNavigatesIntoFoldersAndBack) {
  auto& tree = fixture.tree;
  tree.file("a/b/c/file");
  tree.folder("a/Tool.app/Contents");
  start();
  state->open(tree.root());
  ASSERT_TRUE(sized());
  // "a" is the only entry in the root, so index 0 is certain to be it.
  state->enter(state->entries()[0]);
  ASSERT_TRUE(sized());
  auto package = std::find_if(state->entries().begin(), state->entries().end(), [](const Entry& e) { return e.isPackage; });
  ASSERT_NE(package, state->entries().end());
  state->enter(*package);
  EXPECT_EQ(state->stack(), (std::vector<std::string>{tree.root(), tree.path("a")})) << "a package is not entered";
  // Built by hand as a folder without a size yet, which shows that entering needs no entry taken
  // from the current list.
  state->enter(Entry{tree.path("a/b"), true, false, -1, {}});
  ASSERT_TRUE(sized());
  EXPECT_EQ(entryURLs(), std::vector<std::string>{tree.path("a/b/c")});

  // The stack has three levels, so index 5 is out of range and changes nothing. Index 0 cuts the
  // stack back to the root and lists it again.
  state->navigate(5);
  EXPECT_EQ(state->stack().size(), 3u);
  state->navigate(0);
  EXPECT_EQ(state->stack(), std::vector<std::string>{tree.root()});
  ASSERT_TRUE(sized());
  EXPECT_EQ(entryURLs(), std::vector<std::string>{tree.path("a")});

  state->close();
  EXPECT_TRUE(state->stack().empty());
  EXPECT_TRUE(state->entries().empty());
  EXPECT_FALSE(state->scanning());
}

TEST_F(AppStateTest, ExploreReportsRemovedAccessAndIncompleteSizes) {
  auto& tree = fixture.tree;
  tree.file("file", "x");
  // A named pipe is listed but cannot be sized: its size stays -1, which sorts it last and makes
  // the scan report incomplete sizes.
  ASSERT_EQ(::mkfifo(tree.path("pipe").c_str(), 0600), 0);
  start();
  state->open(tree.root());
  ASSERT_TRUE(sized());
  EXPECT_EQ(state->entries().size(), 2u);
  EXPECT_EQ(state->entries().back().size, -1);
  EXPECT_EQ(state->scanIssue(), "Some sizes are incomplete. Cleanup always requires a separate complete inspection.");

  fixture.access.remove(tree.root());
  // Removing the access is followed by an explicit reload, which then empties the list and gives
  // the reason.
  state->reload();
  ASSERT_TRUE(sized());
  EXPECT_TRUE(state->entries().empty());
  EXPECT_EQ(state->scanIssue(), "Folder access was removed. Choose an accessible folder.");
}

TEST_F(AppStateTest, ExploreListsOffTheMainThreadAndPublishesSizesOnceAtTheEnd) {
  auto& tree = fixture.tree;
  for (int k = 0; k < 199; ++k) tree.file("f" + std::to_string(k), "x");
  tree.file("f199", std::string(100'000, 'x'));
  AppStateTimings timings = kNoTimers;
  // The interval cannot pass during the test, so the sizes are published only when the last one is
  // in.
  timings.publishInterval = std::chrono::hours(1);
  start(timings);
  int publications = 0;
  std::size_t largestPublished = 0;
  QObject::connect(state.get(), &AppState::entriesChanged, [&] {
    ++publications;
    // Looked at on each signal, because the final list alone would not show what was published in
    // between.
    largestPublished = std::max(largestPublished, state->entries().size());
  });
  state->open(tree.root());
  EXPECT_TRUE(state->scanning());
  EXPECT_TRUE(state->entries().empty()) << "nothing is listed inside open()";
  EXPECT_EQ(state->scanIssue(), std::nullopt);
  ASSERT_TRUE(sized());
  // Emptied, listed, then the 200 sizes together when the last arrives: never one per size.
  EXPECT_EQ(publications, 3);
  EXPECT_EQ(largestPublished, 200u);
  ASSERT_EQ(state->entries().size(), 200u);
  EXPECT_EQ(state->entries().front().url, tree.path("f199"));
  EXPECT_GT(state->entries().back().size, 0);
}

TEST_F(AppStateTest, ExploreDropsEveryLateResultOfAFolderLeftBehind) {
  auto& tree = fixture.tree;
  for (int k = 0; k < 300; ++k) tree.file("old/f" + std::to_string(k), std::string(100, 'x'));
  tree.file("new/only", "x");
  AppStateTimings timings = kNoTimers;
  // No waiting between publications, so sizes of the old folder are published as often as possible
  // and a stray one has many chances to appear.
  timings.publishInterval = std::chrono::milliseconds(0);
  start(timings);
  std::vector<std::string> strays;
  bool left = false;
  QObject::connect(state.get(), &AppState::entriesChanged, [&] {
    if (!left) return;
    for (const auto& entry : state->entries())
      if (!isInside(entry.url, tree.path("new"))) strays.push_back(entry.url);
  });
  state->open(tree.path("old"));
  ASSERT_TRUE(waitUntil([&] { return !state->entries().empty(); }));  // sizes of "old" on their way
  // Set before open(), so entries published inside that call are checked too.
  left = true;
  state->open(tree.path("new"));
  ASSERT_TRUE(sized());
  // The message is evaluated only if the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(strays.empty()) << strays.front();
  EXPECT_EQ(entryURLs(), std::vector<std::string>{tree.path("new/only")});
  EXPECT_EQ(state->stack(), std::vector<std::string>{tree.path("new")});
}

TEST_F(AppStateTest, AnExploreCleanupIsSummarisedAndTheFolderListedAgain) {
  auto& tree = fixture.tree;
  const std::string doomed = tree.file("doomed.log", std::string(5000, 'x'));
  const std::string kept = tree.file("kept.txt");
  start();
  state->open(tree.root());
  ASSERT_TRUE(sized());
  // Taken after the listing is complete, so the cleanup must account for the single extra read
  // checked below.
  const int refreshesBefore = refreshes();
  state->reviewExplore({doomed});
  ASSERT_TRUE(waitUntil([&] { return fixture.coordinator.plan().has_value(); }));
  fixture.coordinator.confirmPlan({doomed});
  ASSERT_TRUE(waitUntil([&] { return state->lastTrashed().has_value(); }));
  EXPECT_EQ(state->lastResult()->moved, 1);
  EXPECT_EQ(*state->lastTrashed(), summaryText(*state->lastResult()));
  ASSERT_TRUE(sized());
  EXPECT_EQ(refreshes(), refreshesBefore + 1);
  EXPECT_EQ(entryURLs(), std::vector<std::string>{kept});
}

}  // namespace
}  // namespace orvane
