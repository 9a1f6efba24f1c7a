/*
 * Feeds makePlan with requests for real files and checks which become reviewed items and which
 * become blocked entries with a reason. Each test goes through the fixture, which supplies the
 * granted tree, its clock and a fake list of running applications. The result is optional: a
 * refused selection is still a plan, with its reasons in blocked, while a cancelled review gives
 * none.
 */
#include "cleanup/make_plan.h"

#include <gtest/gtest.h>

#include "support/fake_running_applications.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

class MakePlan : public ::testing::Test {
 protected:
  std::optional<CleanupPlan> plan(CleanupInput input, std::stop_token stop = {}) {
    return makePlan(std::move(input), apps, granted.clock, stop);
  }
  // Names the item's own parent as its folder, so the request agrees with itself and any refusal
  // comes from the item.
  CleanupRequest manual(const std::string& relative) {
    return {granted.tree.path(relative), std::string(parentPath(granted.tree.path(relative))), ManualRule{}};
  }

  test::GrantedTree granted;
  test::FakeRunningApplications apps;
};

TEST_F(MakePlan, ReviewsEachRequestOrBlocksItWithItsReasonInOrder) {
  auto& tree = granted.tree;
  tree.file("keep/a.txt", "aa");
  tree.file("keep/b.txt", "b");
  tree.file("project/Package.swift");
  tree.fifo("odd/pipe");
  CleanupInput input;
  // Entries blocked before the review are kept and come first, ahead of those the review adds.
  input.blocked = {{"Some category", "Not listed."}};
  input.requests = {manual("keep/a.txt"), manual("project"), manual("odd"), manual("keep/b.txt")};
  // The spelling with "." is accepted, and the plan returns it as it was given.
  input.requests[0].url = tree.path("keep/./a.txt");

  auto result = plan(input);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->items.size(), 2u);
  EXPECT_EQ(result->items[0].request.url, tree.path("keep/./a.txt"));
  EXPECT_EQ(result->items[0].snapshot.bytes, 2);
  EXPECT_EQ(result->items[1].request.url, tree.path("keep/b.txt"));
  ASSERT_EQ(result->blocked.size(), 3u);
  EXPECT_EQ(result->blocked[0].path, "Some category");
  EXPECT_EQ(result->blocked[1].path, tree.path("project"));
  EXPECT_EQ(result->blocked[1].reason,
            "This item is classified as personal or protected data. Manage it in your file manager or its owning app.");
  EXPECT_EQ(result->blocked[2].path, tree.path("odd"));
  EXPECT_EQ(result->blocked[2].reason, "Contains a special filesystem item: pipe.");
}

TEST_F(MakePlan, DuplicatesCountOnceAndAFileInsideASelectedFolderIsBlocked) {
  auto& tree = granted.tree;
  tree.file("folder/inner.txt");
  CleanupRequest again = manual("folder");
  // A trailing slash does not make another item: "folder/" is dropped as a duplicate without a
  // blocked entry, while the file inside "folder" gets one.
  again.url += "/";
  auto result = plan({{manual("folder"), manual("folder/inner.txt"), again}, {}});
  ASSERT_TRUE(result);
  ASSERT_EQ(result->items.size(), 1u);
  EXPECT_EQ(result->items[0].request.url, tree.path("folder"));
  ASSERT_EQ(result->blocked.size(), 1u);
  EXPECT_EQ(result->blocked[0].path, tree.path("folder/inner.txt"));
  EXPECT_EQ(result->blocked[0].reason, "Already contained in another selected folder.");
}

TEST_F(MakePlan, MoreThanAThousandRequestsBlockTheWholeSelection) {
  auto requests = [&](int count) {
    std::vector<CleanupRequest> list;
    for (int i = 0; i < count; ++i) list.push_back(manual("missing-" + std::to_string(i)));
    return list;
  };
  // One request over the limit means that none is reviewed. The two blocked entries are the
  // earlier one and a single one for the selection, not one per request.
  auto tooMany = plan({requests(1'001), {{"x", "earlier"}}});
  ASSERT_TRUE(tooMany);
  EXPECT_TRUE(tooMany->items.empty());
  ASSERT_EQ(tooMany->blocked.size(), 2u);
  EXPECT_EQ(tooMany->blocked[1].path, "Selection");
  EXPECT_EQ(tooMany->blocked[1].reason, "Too many items for one review. Select fewer categories or a smaller folder.");

  auto limit = plan({requests(1'000), {}});
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->blocked.size(), 1'000u);  // each reviewed, and each missing

  auto withDuplicate = requests(1'000);
  // The list holds 1,001 requests but 1,000 different paths. It is reviewed, so duplicates are
  // removed before the limit is applied.
  withDuplicate.push_back(manual("missing-7"));
  auto deduplicated = plan({withDuplicate, {}});
  ASSERT_TRUE(deduplicated);
  EXPECT_EQ(deduplicated->blocked.size(), 1'000u);
  EXPECT_NE(deduplicated->blocked.back().path, "Selection");
}

TEST_F(MakePlan, ACancelledReviewMakesNoPlan) {
  granted.tree.file("a.txt");
  std::stop_source stop;
  // The stop is requested before the call, so the outcome does not depend on timing.
  stop.request_stop();
  EXPECT_FALSE(plan({{manual("a.txt")}, {}}, stop.get_token()));
}

}  // namespace
}  // namespace orvane
