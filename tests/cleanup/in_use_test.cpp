// An item a process uses is never moved: refused at review, and at the recheck when the
// process starts using it after the review.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_system.h"
#include "core/locations.h"
#include "support/holding_process.h"
#include "support/review_and_move.h"

namespace orvane {
namespace {

using Use = test::HoldingProcess::Use;

struct UseCase {
  const char* name;
  Use use;
  const char* held;  // inside the reviewed folder "target"
};

// Both tests review the whole folder "target", and each held path is that folder or something
// below it. A use deep inside, such as an open target/debug/app.rlib, must therefore stop the
// folder as a whole.
const UseCase kUses[] = {
    {"working folder", Use::workingFolder, "target/debug"},
    {"working folder at the item itself", Use::workingFolder, "target"},
    {"open file", Use::openFile, "target/debug/app.rlib"},
    {"mapped file", Use::mappedFile, "target/debug/libapp.so"},
    {"working folder from another mount namespace", Use::workingFolderInOtherNamespace, "target/debug"},
};

class InUse : public test::ReviewAndMove {
 protected:
  // The held paths must exist before a process can take hold of them. These files supply the open
  // and the mapped one, and their parents supply the working folders.
  void SetUp() override {
    ReviewAndMove::SetUp();
    tree.file("target/debug/app.rlib", "rlib");
    tree.file("target/debug/libapp.so", "so");
    tree.file("target/debug/deps/a.d", "d");
  }
  // The qualified name is required: this declaration hides the base's review, so an unqualified
  // call with an argument would not compile.
  CleanupPlan review() { return ReviewAndMove::review("target"); }
  // Skips a case that needs root where the test is not root.
  static bool runnable(const UseCase& c) { return c.use != Use::workingFolderInOtherNamespace || ::geteuid() == 0; }
};

TEST_F(InUse, AnItemAProcessUsesIsRefusedAtReview) {
  for (const auto& c : kUses) {
    if (!runnable(c)) continue;
    // Lives for one pass only, so each case meets a single holder and the review after the loop
    // meets none.
    test::HoldingProcess process(c.use, tree.path(c.held));
    ASSERT_TRUE(process.holds()) << c.name;
    CleanupPlan plan = review();
    EXPECT_TRUE(plan.items.empty()) << c.name;
    ASSERT_EQ(plan.blocked.size(), 1u) << c.name;
    EXPECT_EQ(plan.blocked[0].reason, process.sentence()) << c.name;
  }
  // Once the process ends, the same item passes.
  EXPECT_EQ(review().items.size(), 1u);
}

TEST_F(InUse, AProcessThatStartsUsingTheItemAfterReviewStopsTheMove) {
  for (const auto& c : kUses) {
    if (!runnable(c)) continue;
    std::filesystem::remove_all(appendComponent(processHome(), "Library"));
    CleanupPlan plan = review();
    ASSERT_EQ(plan.items.size(), 1u) << c.name;
    // Must start after the review. Started earlier, it would block the item there, and the recheck
    // inside run would never be reached.
    test::HoldingProcess process(c.use, tree.path(c.held));
    ASSERT_TRUE(process.holds()) << c.name;
    TrashResult result = run(plan);
    EXPECT_EQ(result.moved, 0) << c.name;
    ASSERT_EQ(result.skipped.size(), 1u) << c.name;
    EXPECT_EQ(result.skipped[0].reason, process.sentence()) << c.name;
    EXPECT_TRUE(existence(tree.path(c.held)).exists) << c.name;
  }
  // Stands after the loop so that the other four cases have already run when the test reports
  // itself as skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "another mount namespace needs root; that case was left out";
}

TEST_F(InUse, AProcessOutsideTheItemDoesNotStopIt) {
  const std::string beside = tree.file("Cargo.toml", "[package]");
  // One process works in the parent of "target" and the other holds a file next to it. Both stay
  // alive through the review and the move, so neither step may count a use above or beside the
  // item.
  test::HoldingProcess inProject(Use::workingFolder, tree.root());
  test::HoldingProcess holding(Use::openFile, beside);
  ASSERT_TRUE(inProject.holds() && holding.holds());
  CleanupPlan plan = review();
  ASSERT_EQ(plan.items.size(), 1u);
  EXPECT_EQ(run(plan).moved, 1);
}

}  // namespace
}  // namespace orvane
