#pragma once

// What tests of a review and its moves share: a granted tree, a review of paths in it picked by
// hand, and the run that rechecks and moves, with the action log cleared around each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cleanup/execution.h"
#include "cleanup/make_plan.h"
#include "core/locations.h"
#include "platform/freedesktop_trash.h"
#include "support/fake_running_applications.h"
#include "support/review_fixture.h"

namespace orvane::test {

class ReviewAndMove : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(appendComponent(processHome(), "Library")); }
  // The test's own log and Trash (under the test's home), so later tests start from empty ones.
  void TearDown() override {
    std::filesystem::remove_all(appendComponent(processHome(), "Library"));
    std::filesystem::remove_all(trashFolder());
  }

  // The review of `relative` (inside the tree) picked by hand.
  CleanupPlan review(const std::string& relative) {
    auto plan = makePlan({{{tree.path(relative), tree.root(), ManualRule{}}}, {}}, apps, granted.clock, {});
    EXPECT_TRUE(plan);
    return plan ? *plan : CleanupPlan{};
  }
  TrashResult run(const CleanupPlan& plan) { return runCleanup(plan.items, plan.blocked, services, nullptr); }

  GrantedTree granted;
  FixtureTree& tree = granted.tree;
  FakeRunningApplications apps;
  FreedesktopTrash trash{granted.clock};
  CleanupServices services{apps, granted.clock, trash};
};

}  // namespace orvane::test
