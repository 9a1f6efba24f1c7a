/*
 * Walks a CleanupCoordinator through its states (idle, inspecting, plan shown, executing) over a
 * real FreedesktopTrash and a fixture tree. startReview returns before the plan exists, so the
 * tests wait with waitUntil for plan() or busy() to change and only then check the outcome.
 * confirmPlan or cancelReview is the way out of a shown plan, and putBack is a run of its own that
 * shuts out both. The fixture gathers the published statuses and the completion calls, so that a
 * missing, repeated or late notification shows up.
 */
#include "cleanup/cleanup_coordinator.h"

#include <gtest/gtest.h>

#include <future>

#include "core/file_system.h"
#include "platform/freedesktop_trash.h"
#include "support/fake_running_applications.h"
#include "support/qt_application.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

using test::waitUntil;

class Coordinator : public ::testing::Test, private test::WithCoreApplication {
 protected:
  Coordinator() {
    QObject::connect(&coordinator, &CleanupCoordinator::statusChanged,
                     [this](const QString& status) { statuses.push_back(status.toStdString()); });
  }
  // The wait comes before the members are destroyed, because work still under way uses the clock,
  // the applications and the trash declared above the coordinator.
  ~Coordinator() override { coordinator.waitForWork(); }

  // The names are captured by value because the coordinator calls the maker later, when the
  // caller's argument is gone.
  CleanupCoordinator::MakeInput manual(std::vector<std::string> relatives) {
    return [this, relatives] {
      CleanupInput input;
      for (const auto& relative : relatives)
        input.requests.push_back({granted.tree.path(relative), granted.tree.root(), ManualRule{}});
      return input;
    };
  }
  // Counting the calls, rather than setting a flag, lets a test tell a completion delivered twice
  // from one delivered once.
  CleanupCoordinator::Completion counting() {
    return [this](const TrashResult& result) {
      ++completions;
      lastResult = result;
    };
  }
  bool planShown() const { return coordinator.plan().has_value(); }

  test::GrantedTree granted;
  test::FakeRunningApplications apps;
  FreedesktopTrash trash{granted.clock};
  // Declared after the services it is built from, so it is constructed last of them and destroyed
  // first.
  CleanupCoordinator coordinator{CleanupServices{apps, granted.clock, trash}};
  std::vector<std::string> statuses;
  int completions = 0;
  TrashResult lastResult;
};

TEST_F(Coordinator, AReviewPublishesItsPlanAndAConfirmedPlanRunsToTheEnd) {
  granted.tree.file("a.txt", "aaa");
  granted.tree.file("b.txt", "b");
  // "missing" is never created, so the plan gets two items and one blocked entry.
  coordinator.startReview(manual({"a.txt", "b.txt", "missing"}), counting());
  EXPECT_TRUE(coordinator.busy());
  EXPECT_EQ(coordinator.status(), "Inspecting every selected path\u2026");
  ASSERT_TRUE(waitUntil([&] { return planShown(); }));
  // A shown plan still counts as busy: the review ends only when it is confirmed or cancelled,
  // though the status text is already empty.
  EXPECT_TRUE(coordinator.busy());
  EXPECT_EQ(coordinator.status(), "");
  EXPECT_EQ(coordinator.plan()->items.size(), 2u);
  EXPECT_EQ(coordinator.plan()->blocked.size(), 1u);

  coordinator.confirmPlan({granted.tree.path("nothing-like-it")});
  EXPECT_TRUE(planShown()) << "a selection matching no item changes nothing";
  EXPECT_FALSE(coordinator.executing());

  coordinator.confirmPlan({granted.tree.path("a.txt"), granted.tree.path("b.txt")});
  EXPECT_TRUE(coordinator.executing());
  EXPECT_FALSE(planShown());
  coordinator.cancelReview();  // ignored while the cleanup runs
  EXPECT_TRUE(coordinator.executing());
  ASSERT_TRUE(waitUntil([&] { return !coordinator.busy(); }));
  EXPECT_FALSE(coordinator.executing());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(lastResult.moved, 2);
  // The one skipped entry is the path blocked at review, carried through into the final result.
  EXPECT_EQ(lastResult.skipped.size(), 1u);
  // The empty strings are the changes that clear the text, first when the plan appears and again
  // when the run ends.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Inspecting every selected path\u2026", "",
                                                "Rechecking selected items\u2026", "Rechecking and moving 1 of 2\u2026",
                                                "Rechecking and moving 2 of 2\u2026", ""}));
  // Events still queued are delivered before counting again, so a second completion could not slip
  // in after the check.
  test::drainEvents();
  EXPECT_EQ(completions, 1);
}

TEST_F(Coordinator, AReviewStartedWhileBusyIsIgnored) {
  granted.tree.file("a.txt");
  coordinator.startReview(manual({"a.txt"}), counting());
  bool secondCalled = false;
  bool secondInputMade = false;
  coordinator.startReview(
      [&] {
        secondInputMade = true;
        return CleanupInput{};
      },
      [&](const TrashResult&) { secondCalled = true; });
  ASSERT_TRUE(waitUntil([&] { return planShown(); }));
  // The first repeat came during inspection; this one comes while a plan is shown, the other busy
  // state before execution.
  coordinator.startReview(manual({"a.txt"}), [&](const TrashResult&) { secondCalled = true; });
  coordinator.confirmPlan({granted.tree.path("a.txt")});
  ASSERT_TRUE(waitUntil([&] { return !coordinator.busy(); }));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(secondCalled);
  EXPECT_FALSE(secondInputMade);
}

TEST_F(Coordinator, APutBackIsTheOneRunInProgressAndNothingStartsBesideIt) {
  granted.tree.file("a.txt", "aaa");
  granted.tree.file("b.txt", "b");
  coordinator.startReview(manual({"a.txt", "b.txt"}), counting());
  ASSERT_TRUE(waitUntil([&] { return planShown(); }));
  coordinator.confirmPlan({granted.tree.path("a.txt"), granted.tree.path("b.txt")});
  ASSERT_TRUE(waitUntil([&] { return !coordinator.busy(); }));
  ASSERT_EQ(lastResult.movedItems.size(), 2u);
  EXPECT_FALSE(coordinator.putBack({}, nullptr)) << "nothing to put back starts nothing";

  int putBacks = 0;
  PutBackResult outcome;
  ASSERT_TRUE(coordinator.putBack(lastResult.movedItems, [&](const PutBackResult& result) {
    ++putBacks;
    outcome = result;
  }));
  EXPECT_TRUE(coordinator.busy());
  EXPECT_TRUE(coordinator.executing());
  EXPECT_EQ(coordinator.status(), "Putting items back from the Trash\u2026");
  bool inputMade = false;
  coordinator.startReview([&] {
    inputMade = true;
    return CleanupInput{};
  }, nullptr);
  EXPECT_FALSE(coordinator.putBack(lastResult.movedItems, [&](const PutBackResult&) { ++putBacks; }));
  coordinator.cancelReview();  // ignored while it runs
  EXPECT_TRUE(coordinator.executing());
  ASSERT_TRUE(waitUntil([&] { return !coordinator.busy(); }));
  test::drainEvents();
  EXPECT_EQ(putBacks, 1);
  EXPECT_FALSE(inputMade);
  // The whole records are compared, in the order in which they were moved.
  EXPECT_EQ(outcome.restored, lastResult.movedItems);
  EXPECT_TRUE(outcome.refused.empty());
  EXPECT_EQ(readWholeFile(granted.tree.path("a.txt")).value(), "aaa");
  EXPECT_EQ(readWholeFile(granted.tree.path("b.txt")).value(), "b");
}

TEST_F(Coordinator, ACancelledReviewNeverPublishesAndANewOneIsUnaffected) {
  granted.tree.file("old.txt");
  granted.tree.file("new.txt");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The maker blocks until released, which keeps the first review's work alive after its
  // cancellation.
  coordinator.startReview(
      [&, released] {
        released.wait();
        return manual({"old.txt"})();
      },
      counting());
  coordinator.cancelReview();
  EXPECT_FALSE(coordinator.busy());
  EXPECT_EQ(coordinator.status(), "");

  coordinator.startReview(manual({"new.txt"}), counting());
  ASSERT_TRUE(waitUntil([&] { return planShown(); }));
  // The old review is let go only once the new plan is shown, the moment when a late result could
  // overwrite it.
  release.set_value();
  // The order matters: the work must end first, then draining delivers whatever it queued.
  coordinator.waitForWork();
  test::drainEvents();
  ASSERT_TRUE(planShown());
  ASSERT_EQ(coordinator.plan()->items.size(), 1u);
  EXPECT_EQ(coordinator.plan()->items[0].request.url, granted.tree.path("new.txt"));

  coordinator.cancelReview();
  EXPECT_FALSE(planShown());
  EXPECT_FALSE(coordinator.busy());
  test::drainEvents();
  EXPECT_EQ(completions, 0) << "a cancelled review drops its completion";
}

TEST_F(Coordinator, APlanWithNoItemsCanOnlyBeCancelled) {
  coordinator.startReview(manual({"missing"}), counting());
  ASSERT_TRUE(waitUntil([&] { return planShown(); }));
  EXPECT_TRUE(coordinator.plan()->items.empty());
  // The path is in the plan, but as a blocked entry, and only items can be confirmed.
  coordinator.confirmPlan({granted.tree.path("missing")});
  EXPECT_FALSE(coordinator.executing());
  EXPECT_TRUE(planShown());
  coordinator.cancelReview();
  EXPECT_FALSE(coordinator.busy());
}

}  // namespace
}  // namespace orvane
