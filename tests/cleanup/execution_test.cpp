/*
 * Runs cleanups on a fixture tree with a real freedesktop trash and checks that three accounts
 * agree: the TrashResult, the files on disk and the action log. The usual path is review() to get
 * a plan, a disturbance, then run() or runCleanup(), which logs an intent, rechecks the item,
 * moves it, checks it again and logs the outcome. Disturbances enter through the fake
 * applications, the clock, the trash's last moment hook, a Trash wrapper or a killed child
 * process. The log outlives a run and is read by the next one to settle interrupted moves, so the
 * fixture and the looping tests wipe it. The last two suites check plain functions without
 * touching the disk.
 */
#include "cleanup/execution.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <future>
#include <thread>

#include "cleanup/action_log.h"
#include "cleanup/make_plan.h"
#include "cleanup/put_back.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "platform/freedesktop_trash.h"
#include "platform/trash_record.h"
#include "support/child_processes.h"
#include "support/fake_running_applications.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

// The actions of the log's records, in order.
std::vector<std::string> loggedActions() {
  std::vector<std::string> actionsSeen;
  auto log = readWholeFile(ActionLog::logPath());
  // A missing log reads as no actions, so a comparison with an expected list fails plainly instead
  // of crashing.
  if (!log) return actionsSeen;
  const std::string marker = "{\"action\":\"";
  // The marker is 11 characters long, so for a record at offset 0 holding CLEANUP the name starts
  // at 11, the closing quote is at 18, and substr(11, 7) returns it. Searching again from at + 1
  // is enough to pass the marker just found.
  for (std::size_t at = log->find(marker); at != std::string::npos; at = log->find(marker, at + 1)) {
    std::size_t start = at + marker.size();
    actionsSeen.push_back(log->substr(start, log->find('"', start) - start));
  }
  return actionsSeen;
}

// The test's clock, whose uptime leaps past any time limit at every reading once armed: a
// walk that starts after that runs out of time at its first entry.
class LeapingClock final : public Clock {
 public:
  explicit LeapingClock(const Clock& base) : base_(base) {}
  WallTime now() const override { return base_.now(); }
  // Each armed reading adds one more minute than the last: the first is 1 minute ahead, the second
  // 2. Any two armed readings are therefore at least a minute apart, however little real time has
  // passed. Unarmed readings don't count and return the base value.
  std::chrono::nanoseconds uptime() const override {
    return base_.uptime() + (armed ? std::chrono::minutes(1) * ++readings_ : std::chrono::nanoseconds(0));
  }
  // Atomic, like the counter, so it can be switched in the middle of a run, whichever thread reads
  // the clock.
  std::atomic<bool> armed = false;

 private:
  const Clock& base_;
  // Mutable because uptime() is const yet has to count its own calls.
  mutable std::atomic<int> readings_ = 0;
};

// The note of the last BLOCKED_OR_FAILED record.
std::string lastRefusalLogged() {
  auto records = lastLogRecords(100);
  if (!records) return "(no log)";
  // Walks from the newest record back, so earlier refusals in the same log don't hide the latest.
  // The texts in brackets keep "no log" and "no refusal" apart in a failure message.
  for (auto record = records->rbegin(); record != records->rend(); ++record)
    if (record->action == actions::blockedOrFailed) return record->note;
  return "(no refusal logged)";
}

// Holds the tree, the fake applications, the trash and the services that a run needs. The members
// are declared in order of dependence: the tree reference and the trash both use `granted`, and
// the services refer to the three before them.
class Execution : public ::testing::Test {
 protected:
  // Wiped before as well as after, since the exact action lists would be wrong with records left
  // by an earlier or aborted test.
  void SetUp() override { std::filesystem::remove_all(appendComponent(processHome(), "Library")); }
  void TearDown() override { std::filesystem::remove_all(appendComponent(processHome(), "Library")); }

  CleanupPlan review(std::vector<CleanupRequest> requests) {
    auto plan = makePlan({std::move(requests), {}}, apps, granted.clock, {});
    EXPECT_TRUE(plan);
    // A failed review is reported above and yields an empty plan, so a test that asserts the item
    // count stops there instead of reading a plan that doesn't exist.
    return plan ? *plan : CleanupPlan{};
  }
  CleanupRequest manual(const std::string& relative) {
    return {tree.path(relative), tree.root(), ManualRule{}};
  }
  // Blocked entries are passed along too, because a run reports them among its skipped items.
  TrashResult run(const CleanupPlan& plan) { return runCleanup(plan.items, plan.blocked, services, nullptr); }

  test::GrantedTree granted;
  test::FixtureTree& tree = granted.tree;
  test::FakeRunningApplications apps;
  FreedesktopTrash trash{granted.clock};
  CleanupServices services{apps, granted.clock, trash};
};

TEST_F(Execution, MovesWhatIsUnchangedAndLogsIntentThenDestination) {
  // 1500 and 500 bytes in one folder: the folder is the item, so the result says 1 moved and 2000
  // bytes.
  tree.file("old/a.log", std::string(1500, 'a'));
  tree.file("old/b.log", std::string(500, 'b'));
  auto plan = review({manual("old")});
  ASSERT_EQ(plan.items.size(), 1u);
  TrashResult result = run(plan);
  EXPECT_EQ(result.moved, 1);
  EXPECT_EQ(result.movedBytes, 2000);
  EXPECT_TRUE(result.skipped.empty());
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_FALSE(existence(tree.path("old")).exists);
  EXPECT_TRUE(existence(trashFolder() + "/files/old/a.log").exists);
  // The intent precedes the move, so that a run killed in between leaves a trace which the next
  // run can settle.
  EXPECT_EQ(loggedActions(), (std::vector<std::string>{"CLEANUP", "MOVE_INTENT", "TRASHED"}));
  EXPECT_NE(readWholeFile(ActionLog::logPath())->find("Trash destination: "), std::string::npos);
  // The result records the move as the log does: what a put back of this cleanup returns.
  const auto logged = movesRecorded(lastLogRecords(100).value());
  ASSERT_EQ(result.movedItems.size(), 1u);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(result.movedItems[0].original, tree.path("old"));
  EXPECT_EQ(result.movedItems[0].location, trashFolder() + "/files/old");
  EXPECT_EQ(result.movedItems[0].location, logged[0].location);
  EXPECT_EQ(result.movedItems[0].bytes, 2000);
}

TEST_F(Execution, ChangesAfterReviewSkipTheItemAndMoveNothing) {
  const struct {
    const char* name;
    std::function<void(test::FixtureTree&)> change;
  } cases[] = {
      {"added", [](test::FixtureTree& t) { t.file("item/new.txt"); }},
      {"removed", [](test::FixtureTree& t) { ::unlink(t.path("item/a.txt").c_str()); }},
      {"replaced",
       [](test::FixtureTree& t) {
         // The new folder has the same name, file and text as the reviewed one. Only its identity
         // differs, so comparing names and contents alone would miss it.
         std::filesystem::rename(t.path("item"), t.path("item.old"));
         t.file("item/a.txt", "same");
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(tree.path("item"));
    std::filesystem::remove_all(tree.path("item.old"));
    // Removes the log of the previous case, or the list of actions below would grow with every
    // round.
    std::filesystem::remove_all(appendComponent(processHome(), "Library"));
    tree.file("item/a.txt", "same");
    auto plan = review({manual("item")});
    ASSERT_EQ(plan.items.size(), 1u) << c.name;
    c.change(tree);
    TrashResult result = run(plan);
    EXPECT_EQ(result.moved, 0) << c.name;
    EXPECT_TRUE(result.movedItems.empty()) << c.name;
    ASSERT_EQ(result.skipped.size(), 1u) << c.name;
    EXPECT_EQ(result.skipped[0].reason, "Contents or identity changed after review. Scan and review again.") << c.name;
    EXPECT_TRUE(existence(tree.path("item")).exists) << c.name;
    // The intent is logged even though nothing moves: the recheck that refuses the item comes
    // after it, and the refusal then closes the intent.
    EXPECT_EQ(loggedActions(), (std::vector<std::string>{"CLEANUP", "MOVE_INTENT", "BLOCKED_OR_FAILED"})) << c.name;
  }
}

TEST_F(Execution, AFileTouchedFiveMinutesBeforeTheMoveIsRefusedNow) {
  tree.file("item/a.txt", "x");
  auto plan = review({manual("item")});
  ASSERT_EQ(plan.items.size(), 1u);
  test::FixtureTree::appendTo(tree.path("item/a.txt"), "touched");
  // The time is set from the file's own change time, so its age is exactly five minutes whenever
  // the test runs. The append also changed the contents, but the reason given is the recent
  // change.
  granted.clock.setNow(test::changeTime(tree.path("item/a.txt")) + std::chrono::minutes(5));
  TrashResult result = run(plan);
  ASSERT_EQ(result.skipped.size(), 1u);
  EXPECT_TRUE(result.skipped[0].reason.starts_with("Recently changed: ")) << result.skipped[0].reason;
  EXPECT_TRUE(existence(tree.path("item/a.txt")).exists);
}

TEST_F(Execution, ARevokedGrantOrAStartedDevelopmentAppSkipsItems) {
  tree.file("a.txt");
  tree.file("app/package.json");
  tree.folder("app/node_modules/x");
  // One manual item and one build item, so that the rule about development apps can be seen to
  // touch only the second.
  auto plan = review({manual("a.txt"), {tree.path("app/node_modules"), tree.path("app"), BuildRule{"JavaScript libraries"}}});
  ASSERT_EQ(plan.items.size(), 2u);

  // With Android Studio running, a.txt still moves while node_modules is skipped, giving 1 moved
  // and 1 skipped.
  apps.apps = {{"com.google.android.studio", "Android Studio"}};
  TrashResult started = run(plan);
  EXPECT_EQ(started.moved, 1);
  ASSERT_EQ(started.skipped.size(), 1u);
  EXPECT_EQ(started.skipped[0].reason, "Close Xcode, Android Studio and Simulator before reviewing build files.");

  apps.apps.clear();
  // The same plan is run again with no grants left. By now a.txt is already in the Trash, yet it
  // too is refused for lack of access, so the grant is checked before the item itself is looked
  // for.
  GrantedPaths::shared().replace({});
  TrashResult revoked = run(plan);
  EXPECT_EQ(revoked.moved, 0);
  ASSERT_EQ(revoked.skipped.size(), 2u);
  for (const auto& skipped : revoked.skipped) EXPECT_EQ(skipped.reason, "Folder access was removed.");
  EXPECT_TRUE(existence(tree.path("app/node_modules/x")).exists);
}

TEST_F(Execution, AnUnwritableLogMovesNothing) {
  tree.file("a.txt");
  auto plan = review({manual("a.txt")});
  const std::string logs(parentPath(ActionLog::logPath()));
  ASSERT_TRUE(createFolders(std::string(parentPath(logs))));
  // An ordinary file takes the name of the log's folder, so the log can't be created. Unlike a
  // permission bit, this also stops a process running as root.
  ASSERT_TRUE(writeAtomically(logs, "in the way"));
  TrashResult result = run(plan);
  EXPECT_EQ(result.moved, 0);
  ASSERT_EQ(result.skipped.size(), 1u);
  // Only the start and the end are compared, as the middle carries the cause of the failed write.
  EXPECT_TRUE(result.skipped[0].reason.starts_with("Could not write the local action record: "));
  EXPECT_TRUE(result.skipped[0].reason.ends_with(". Nothing was moved for this item.")) << result.skipped[0].reason;
  // The failure is reported twice over: as the reason for the skipped item and once as a warning
  // about the run.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_TRUE(result.warnings[0].starts_with("Could not write the local action record: "));
  EXPECT_TRUE(existence(tree.path("a.txt")).exists);
}

// Holds every move until released, so a second run can meet the first one mid-move.
class HeldTrash final : public Trash {
 public:
  explicit HeldTrash(Trash& real) : real_(real) {}
  Result<TrashedItem> moveToTrash(const std::string& location, const ItemIdentity& expected) override {
    // Both promises can be used once, so a HeldTrash serves a single move; a second one would
    // throw here.
    entered.set_value();
    release.get_future().wait();
    return real_.moveToTrash(location, expected);
  }
  void settle(const TrashedItem& item) override { real_.settle(item); }
  Status putBack(const TrashedItem& item) override { return real_.putBack(item); }
  std::vector<InterruptedMove> recoverInterruptedMoves(const std::vector<std::string>& originals) override {
    return real_.recoverInterruptedMoves(originals);
  }
  std::promise<void> entered, release;

 private:
  Trash& real_;
};

TEST_F(Execution, ASecondRunMeetingTheFirstIsRefusedInsteadOfWaiting) {
  tree.file("first.txt");
  tree.file("second.txt");
  auto first = review({manual("first.txt")});
  auto second = review({manual("second.txt")});
  HeldTrash held(trash);
  // Only the first run gets the held trash. The second uses the fixture's own, so nothing but the
  // refusal can keep second.txt in its place.
  CleanupServices heldServices{apps, granted.clock, held};
  auto entered = held.entered.get_future();
  std::thread running([&] {
    TrashResult result = runCleanup(first.items, {}, heldServices, nullptr);
    EXPECT_EQ(result.moved, 1);
  });
  // From here on the first run is known to be inside its move, so the outcome doesn't depend on
  // thread timing.
  entered.wait();
  // Runs on the test's own thread before the release below. If a second run waited for the first,
  // neither would ever end.
  TrashResult refused = run(second);
  held.release.set_value();
  running.join();
  ASSERT_EQ(refused.skipped.size(), 1u);
  EXPECT_EQ(refused.skipped[0].reason, "Another cleanup is running. Wait for it to finish.");
  EXPECT_TRUE(existence(tree.path("second.txt")).exists);
}

// Every name in the home trash's files/ and info/ folders.
std::vector<std::string> trashContents() {
  std::vector<std::string> names;
  // With an error code, a folder that doesn't exist gives an empty iteration instead of an
  // exception, so a trash never used counts as empty.
  std::error_code none;
  for (const char* folder : {"/files", "/info"})
    for (auto& entry : std::filesystem::directory_iterator(trashFolder() + folder, none))
      names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(Execution, ChangesAtTheLastMomentAreCaughtAfterTheMoveAndPutBack) {
  const struct {
    const char* name;
    std::function<void(test::FixtureTree&)> change;
    const char* reviewedItemEndsAt;
  } cases[] = {
      {"sibling exchanged in",
       [](test::FixtureTree& t) {
         // Swaps the two folders in one step, so "item" now names the folder nobody reviewed and
         // the reviewed one sits at "sibling". The put back returns what was moved to the path it
         // came from and doesn't undo the swap, hence the different expected end.
         ASSERT_EQ(::renameat2(AT_FDCWD, t.path("item").c_str(), AT_FDCWD, t.path("sibling").c_str(), RENAME_EXCHANGE), 0);
       },
       "sibling"},
      {"file created inside", [](test::FixtureTree& t) { t.file("item/new.txt", "unreviewed"); }, "item"},
      {"file moved in from outside",
       [](test::FixtureTree& t) { std::filesystem::rename(t.path("outside.txt"), t.path("item/outside.txt")); }, "item"},
      {"file replaced by a hard link",
       [](test::FixtureTree& t) {
         ::unlink(t.path("item/a.txt").c_str());
         // The name stays the same, but it now leads to the inode of outside.txt, which was not
         // part of the review.
         t.hardLink("item/a.txt", "outside.txt");
       },
       "item"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"item", "sibling", "outside.txt"}) std::filesystem::remove_all(tree.path(name));
    std::filesystem::remove_all(appendComponent(processHome(), "Library"));
    tree.file("item/a.txt", "reviewed");
    tree.file("sibling/s.txt", "never reviewed");
    tree.file("outside.txt", "never reviewed");
    auto plan = review({manual("item")});
    ASSERT_EQ(plan.items.size(), 1u) << c.name;
    // A rename keeps the inode, so this number finds the reviewed folder again under whatever name
    // it ends up.
    const ino_t reviewedInode = statPath(tree.path("item"))->inode;

    // The hook fires after the recheck has passed and right before the rename, so only the check
    // after the move can notice the change.
    trash.setLastMomentHook([&](const std::string&) { c.change(tree); });
    TrashResult result = run(plan);
    // The hook refers to this round's case, so it is cleared before the loop moves on.
    trash.setLastMomentHook(nullptr);

    EXPECT_EQ(result.moved, 0) << c.name;
    EXPECT_EQ(summaryText(result), "Nothing was moved. Blocked or skipped 1.") << c.name;
    ASSERT_EQ(result.skipped.size(), 1u) << c.name;
    EXPECT_EQ(result.skipped[0].reason, "Contents or identity changed after review. Scan and review again.") << c.name;
    EXPECT_EQ(statPath(tree.path(c.reviewedItemEndsAt))->inode, reviewedInode) << c.name;
    EXPECT_TRUE(existence(tree.path("item")).exists && existence(tree.path("sibling")).exists) << c.name;
    // Covers files/ and info/ alike, so a put back must also take its record away. front() is
    // evaluated only when the expectation fails, that is, when there is a name to show.
    EXPECT_TRUE(trashContents().empty()) << c.name << ": " << trashContents().front();
    EXPECT_EQ(loggedActions(), (std::vector<std::string>{"CLEANUP", "MOVE_INTENT", "BLOCKED_OR_FAILED"})) << c.name;
  }
}

// Moves for real, then runs `afterMove` on the item in the Trash and takes its original
// place, so that it cannot go back.
class TakenPlaceTrash final : public Trash {
 public:
  TakenPlaceTrash(Trash& real, std::function<void(const std::string&)> afterMove)
      : real_(real), afterMove_(std::move(afterMove)) {}
  // The order is the point: the real move has to succeed first, then the item is altered where it
  // lies, then a new folder occupies its old path. A failed move is passed on untouched.
  Result<TrashedItem> moveToTrash(const std::string& location, const ItemIdentity& expected) override {
    auto moved = real_.moveToTrash(location, expected);
    if (moved) {
      afterMove_(moved->location);
      createFolders(location);
    }
    return moved;
  }
  void settle(const TrashedItem& item) override { real_.settle(item); }
  Status putBack(const TrashedItem& item) override { return real_.putBack(item); }
  std::vector<InterruptedMove> recoverInterruptedMoves(const std::vector<std::string>& originals) override {
    return real_.recoverInterruptedMoves(originals);
  }

 private:
  Trash& real_;
  std::function<void(const std::string&)> afterMove_;
};

TEST_F(Execution, AnItemThatCannotGoBackIsLeftInTheTrashAndSaysWhy) {
  const std::string location = trashFolder() + "/files/item";
  const std::string leftThere = ", and the item could not be put back: it is in the Trash at " + location +
                                ". Check it there before you empty the Trash.";
  for (const bool changed : {true, false}) {
    std::filesystem::remove_all(tree.path("item"));
    // Round one leaves an item behind in the Trash. Without this, the name would be taken and the
    // second item could not land at the expected location.
    std::filesystem::remove_all(trashFolder());
    std::filesystem::remove_all(appendComponent(processHome(), "Library"));
    tree.file("item/a.txt", "reviewed");
    auto plan = review({manual("item")});
    // A new clock for each round, so it starts unarmed and the recheck before the move passes.
    LeapingClock clock(granted.clock);
    FreedesktopTrash realTrash(clock);
    // Either the item changes in the Trash, or nothing changes and the check runs out of time.
    TakenPlaceTrash taken(realTrash, [&](const std::string& moved) {
      // Writes into the item where it now lies in the Trash, so the check after the move finds an
      // entry that was not reviewed.
      if (changed) writeAtomically(moved + "/added", "x");
      else clock.armed = true;
    });
    TrashResult result = runCleanup(plan.items, plan.blocked, CleanupServices{apps, clock, taken}, nullptr);
    EXPECT_EQ(result.moved, 0) << changed;
    ASSERT_EQ(result.skipped.size(), 1u) << changed;
    // Both reasons end in the same text with the item's location, and the log must carry the very
    // sentence the user is shown.
    const std::string expected = (changed ? "Contents or identity changed after review"
                                          : "The check after the move could not finish") + leftThere;
    EXPECT_EQ(result.skipped[0].reason, expected);
    EXPECT_EQ(lastRefusalLogged(), expected);
    EXPECT_TRUE(existence(location + "/a.txt").exists) << changed;
    EXPECT_EQ(loggedActions(), (std::vector<std::string>{"CLEANUP", "MOVE_INTENT", "BLOCKED_OR_FAILED"})) << changed;
    // Its Trash record stays, whole and no longer marked as a move in progress.
    EXPECT_TRUE(existence(trashFolder() + "/info/item.trashinfo").exists) << changed;
    for (const std::string& name : trashContents()) EXPECT_FALSE(isPendingInfoName(name)) << name;
  }
}

TEST_F(Execution, ACheckThatRunsOutOfTimeSaysSoAndLeavesTheItemInItsPlace) {
  const std::string limit(sentences::inspectionLimit);
  for (const bool afterTheMove : {false, true}) {
    const char* name = afterTheMove ? "the check after the move" : "the recheck";
    std::filesystem::remove_all(tree.path("item"));
    std::filesystem::remove_all(appendComponent(processHome(), "Library"));
    // The nested folder gives the walk several entries, while its first one already exceeds the
    // limit once the clock is armed.
    tree.file("item/sub/a.txt", "reviewed");
    auto plan = review({manual("item")});
    ASSERT_EQ(plan.items.size(), 1u) << name;
    const ino_t reviewedInode = statPath(tree.path("item"))->inode;

    LeapingClock clock(granted.clock);
    FreedesktopTrash leapingTrash(clock);
    // Armed before the run, the recheck meets the limit; armed just before the rename, only
    // the check after it does.
    clock.armed = !afterTheMove;
    leapingTrash.setLastMomentHook([&](const std::string&) { clock.armed = true; });
    TrashResult result = runCleanup(plan.items, plan.blocked, CleanupServices{apps, clock, leapingTrash}, nullptr);

    EXPECT_EQ(result.moved, 0) << name;
    ASSERT_EQ(result.skipped.size(), 1u) << name;
    EXPECT_EQ(result.skipped[0].reason, limit) << name;
    // In the second round the item really did travel to the Trash and back. Its old place was
    // free, so the reason is the bare limit sentence, with no mention of the Trash.
    EXPECT_EQ(statPath(tree.path("item"))->inode, reviewedInode) << name;
    EXPECT_TRUE(existence(tree.path("item/sub/a.txt")).exists) << name;
    EXPECT_TRUE(trashContents().empty()) << name << ": " << trashContents().front();
    EXPECT_EQ(loggedActions(), (std::vector<std::string>{"CLEANUP", "MOVE_INTENT", "BLOCKED_OR_FAILED"})) << name;
    EXPECT_EQ(lastRefusalLogged(), limit) << name;
  }
}

TEST_F(Execution, AKilledCleanupIsSettledAndLoggedByTheNextRun) {
  tree.file("item/a.txt", "reviewed");
  auto plan = review({manual("item")});
  // SIGKILL can't be caught, so the child gets no chance to tidy up or log. It dies between the
  // intent and the rename and never returns 0, which is why failure is expected here.
  ASSERT_FALSE(test::runInChildren(1, [&](int) {
    trash.setLastMomentHook([](const std::string&) { ::raise(SIGKILL); });
    run(plan);
    return 0;
  }));
  // This is the interrupted state: an intent with no outcome and a Trash record for an item that
  // never arrived.
  EXPECT_EQ(loggedActions(), (std::vector<std::string>{"CLEANUP", "MOVE_INTENT"}));
  EXPECT_TRUE(existence(trashFolder() + "/info/item.trashinfo").exists);

  // A run with no items still settles what earlier runs left. It adds no CLEANUP record of its
  // own, as the next check shows.
  TrashResult nothing = runCleanup({}, {}, services, nullptr);
  EXPECT_EQ(summaryText(nothing), "Nothing was moved.");
  EXPECT_EQ(loggedActions(), (std::vector<std::string>{"CLEANUP", "MOVE_INTENT", "BLOCKED_OR_FAILED"}));
  auto records = lastLogRecords(1);
  ASSERT_TRUE(records && records->size() == 1u);
  EXPECT_EQ(records->front().path, tree.path("item"));
  EXPECT_EQ(records->front().note, sentences::interruptedNeverArrived());
  EXPECT_TRUE(trashContents().empty()) << trashContents().front();
  EXPECT_TRUE(existence(tree.path("item/a.txt")).exists);

  // Once settled, the next run finds nothing more to say.
  runCleanup({}, {}, services, nullptr);
  // Still 3, because the refusal logged by the previous run now closes the intent.
  EXPECT_EQ(loggedActions().size(), 3u);
}

TEST_F(Execution, RecordsLeftUnderTheirTemporaryNameAreRemovedByTheNextRunAndNothingElse) {
  // A clean that went through, then killed right before its record lost its temporary name.
  tree.file("settled/a.txt", "reviewed");
  ASSERT_EQ(run(review({manual("settled")})).moved, 1);
  const std::string info = trashFolder() + "/info";
  auto folder = Directory::open(info);
  ASSERT_TRUE(folder);
  // A hard link gives the finished record its temporary name back, which is the state on disk just
  // before that name is removed.
  ASSERT_EQ(::link((info + "/settled.trashinfo").c_str(), (info + "/.orvane-pending-settled").c_str()), 0);
  // Killed between writing the record and linking it into place: the item never moved.
  const std::string never = tree.file("never.txt", "stays");
  // The intent is written by hand, as a real run would before touching the Trash. The result is an
  // error if there is one, so false means success.
  ASSERT_FALSE(ActionLog::write(actions::moveIntent, 5, never, "", granted.clock));
  // Leaves a record under a temporary name only, with no settled.trashinfo-like twin, so the next
  // run can tell that this move never got that far.
  ASSERT_TRUE(PendingInfoFile::write(folder.value(), trashInfoText(never, "", granted.clock.now())));
  // What is not the program's own stays: another user's file, a folder under the same prefix.
  ASSERT_TRUE(writeAtomically(info + "/.orvane-pending-foreign", "[Trash Info]\nPath=/x\n"));
  // Changing the owner needs root privileges, so the test has to run with them.
  ASSERT_EQ(::chown((info + "/.orvane-pending-foreign").c_str(), 12345, 12345), 0);
  ASSERT_TRUE(createFolders(info + "/.orvane-pending-folder"));
  const auto before = loggedActions();

  runCleanup({}, {}, services, nullptr);
  auto names = listNames(info).value();
  // The order of a directory listing is not defined, so the names are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".orvane-pending-folder", ".orvane-pending-foreign", "settled.trashinfo"}));
  auto after = loggedActions();
  // The intent for "settled" already has its TRASHED record, so removing its spare name needs no
  // new entry; only never.txt was still open.
  ASSERT_EQ(after.size(), before.size() + 1) << "only the record never linked is logged";
  EXPECT_EQ(after.back(), "BLOCKED_OR_FAILED");
  EXPECT_EQ(lastLogRecords(1).value().front().path, never);
  EXPECT_EQ(lastLogRecords(1).value().front().note, sentences::interruptedNeverArrived());
  EXPECT_TRUE(existence(never).exists);
  EXPECT_TRUE(existence(trashFolder() + "/files/settled").exists);
}

TEST(UnsettledIntents, AreIntentsWithoutALaterOutcomeForTheSameItem) {
  auto record = [](std::string_view action, std::string path) { return LogRecord{"", std::string(action), 0, path, ""}; };
  // "/a" is closed by TRASHED and "/c" by BLOCKED_OR_FAILED, which leaves "/b". A record of
  // another kind with an empty path adds nothing.
  EXPECT_EQ(unsettledIntents({record(actions::moveIntent, "/a"), record(actions::trashed, "/a"),
                              record(actions::moveIntent, "/b"), record(actions::moveIntent, "/c"),
                              record(actions::blockedOrFailed, "/c"), record(actions::loginItem, "")}),
            (std::vector<std::string>{"/b"}));
  // The same two actions in reverse order: an outcome closes only an intent that came before it,
  // so a retry after a refusal is open again.
  EXPECT_EQ(unsettledIntents({record(actions::blockedOrFailed, "/a"), record(actions::moveIntent, "/a")}),
            (std::vector<std::string>{"/a"}));
}

TEST(SummaryText, CountsMovedAndSkippedItems) {
  TrashResult three;
  three.moved = 3;
  three.movedBytes = 1'000'000;
  three.skipped = {{"a", "x"}, {"b", "y"}};
  // Sizes use decimal units: 1,000,000 bytes is 1 MB, and further down 1,500 bytes rounds up to 2
  // KB. The noun follows the count, "items" for 3 and "item" for 1.
  EXPECT_EQ(summaryText(three), "Moved 3 items (1 MB) to the Trash. Blocked or skipped 2.");
  TrashResult one;
  one.moved = 1;
  one.movedBytes = 1'500;
  EXPECT_EQ(summaryText(one), "Moved 1 item (2 KB) to the Trash.");
  // With nothing moved, no count or size is given, and the sentence about skipped items appears
  // only when there are some.
  EXPECT_EQ(summaryText(TrashResult{}), "Nothing was moved.");
  TrashResult skippedOnly;
  skippedOnly.skipped = {{"a", "x"}};
  EXPECT_EQ(summaryText(skippedOnly), "Nothing was moved. Blocked or skipped 1.");
}

}  // namespace
}  // namespace orvane
