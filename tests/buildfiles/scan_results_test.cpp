/*
 * Follows findings from raw scan output to what the user sees: merged by resolved path, totalled
 * per searched location, filtered and ordered by size, and put into progress sentences. Small
 * helpers build findings and reduce results to their order, so most of these tests touch no disk.
 * The last two tests cover the step before a scan, choosing the default folders and checking the
 * ones asked for. Both depend on real folders and on what is granted, and the grants are shared by
 * the whole process, so a test that replaces them has to clear them again.
 */
#include "buildfiles/scan_results.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "buildfiles/build_locations.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "support/fake_volumes.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

// The verdict follows selectable, and the fixed texts let a test tell whether a later step rewrote
// them.
Finding finding(std::string url, std::int64_t size, bool selectable = true) {
  Finding made;
  made.url = std::move(url);
  made.size = size;
  made.selectable = selectable;
  made.verdict = selectable ? Verdict::safe : Verdict::keep;
  made.what = "Build output";
  made.kind = "Rust target";
  return made;
}

std::vector<std::string> urls(const std::vector<Finding>& findings) {
  std::vector<std::string> list;
  for (const auto& item : findings) list.push_back(item.url);
  return list;
}

TEST(ScanResults, FinishingDropsSmallFindingsMarksIncompleteOnesAndSortsStably) {
  // The limit is inclusive: 1'000'000 stays and 999'999 goes. Size alone does not decide, since
  // the 10-byte finding stays because it cannot be selected, and -1, an unknown size, stays while
  // a measured 0 is dropped.
  auto finished = finishFindings({
      finding("/p/small", 999'999),
      finding("/p/equal-1", 5'000'000),
      finding("/p/threshold", 1'000'000),
      finding("/p/blocked-tiny", 10, false),
      finding("/p/empty", 0),
      finding("/p/unknown", -1),
      finding("/p/equal-2", 5'000'000),
      finding("/p/big", 9'000'000),
  });
  // Largest first. The two findings of 5'000'000 keep their input order, and -1 sorts below even
  // the 10-byte one.
  EXPECT_EQ(urls(finished), (std::vector<std::string>{"/p/big", "/p/equal-1", "/p/equal-2", "/p/threshold",
                                                      "/p/blocked-tiny", "/p/unknown"}));
  // It went in selectable, with the verdict safe and the text "Build output"; finishing takes back
  // all three because its size is not known.
  const Finding& unknown = finished.back();
  EXPECT_FALSE(unknown.selectable);
  EXPECT_EQ(unknown.verdict, Verdict::unknown);
  EXPECT_EQ(unknown.what, "Incomplete measurement. Scan again or choose a smaller folder.");
  EXPECT_EQ(finished[0].what, "Build output");
  EXPECT_TRUE(finished[0].selectable);
}

TEST(ScanResults, EachSearchedLocationTotalsItsFindingsAndIsUnknownWithOneUnknownSize) {
  auto in = [](std::string location, std::string url, std::int64_t size) {
    Finding made = finding(std::move(url), size);
    made.location = std::move(location);
    return made;
  };
  // "/a" adds up to 3'000'000 + 2'000'000. In "/b" the unknown size stands between two known ones,
  // so a sum that just added it (8'999'999) or began again after it (5'000'000) would show.
  const auto totals = locationTotals({in("/a", "/a/x/target", 3'000'000), in("/a", "/a/y/target", 2'000'000),
                                      in("/b", "/b/x/target", 4'000'000), in("/b", "/b/y/target", -1),
                                      in("/b", "/b/z/target", 5'000'000), in("/gone", "/gone/target", 9)},
                                     {"/a", "/b", "/empty"});
  EXPECT_EQ(totals, (std::map<std::string, std::int64_t>{{"/a", 5'000'000}, {"/b", -1}, {"/empty", 0}}))
      << "a location not searched is left out; one searched with nothing found is measured as nothing";
}

TEST(ScanResults, MergingKeepsTheFirstFindingOfEachResolvedPath) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  tree.folder("work/app/target");
  tree.link("alias", "work");
  // The first three spell the same folder: directly, through the link, and with a trailing slash.
  // Their sizes 5, 6 and 7 tell which one survived. "other" was never created, and a path that
  // does not exist is still kept.
  auto merged = mergeFindings({finding(tree.path("work/app/target"), 5), finding(tree.path("alias/app/target"), 6),
                               finding(tree.path("work/app/target/"), 7), finding(tree.path("other"), 8)});
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].size, 5);
  EXPECT_EQ(merged[1].url, tree.path("other"));
}

TEST(ScanResults, ProgressTextsReadAsTheUserSeesThem) {
  EXPECT_EQ(sentences::lookingIn("Projects"), "Looking in Projects\u2026");
  EXPECT_EQ(sentences::lookingInWithCount("Projects \u203A app", 3), "Looking in Projects \u203A app\u2026  (3 found so far)");
  EXPECT_EQ(sentences::measuringItems(12), "Measuring 12 items\u2026");
  EXPECT_EQ(sentences::measuringItem(2, 12), "Measuring 2 of 12\u2026");
  // The trailing slash given is not shown.
  EXPECT_EQ(sentences::unavailableLocation("/gone/"), "Unavailable or missing access: /gone");
}

TEST(BuildLocations, DefaultsAreGrantedDrivesOtherGrantsAndTheProjectFoldersThatExist) {
  test::FixtureTree other("other", test::testRoot());
  const std::string projects = homeFolder() + "/Projects";
  const std::string desktop = homeFolder() + "/Desktop";
  const std::string documents = homeFolder() + "/Documents";  // holds neither GitHub nor Projects
  for (const auto& folder : {projects, desktop, documents}) ASSERT_TRUE(createFolders(folder));
  test::FakeVolumes volumes;
  // In this mount table the fifth field is the mount point and the file system type follows the
  // dash.
  volumes.table =
      "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
      "40 22 8:17 / /media/ann/Stick rw - exfat /dev/sdb1 rw\n"
      "41 22 8:33 / /media/ann/Ungranted rw - exfat /dev/sdc1 rw\n";
  // Both sticks get the same capacities, so only the grant can tell them apart.
  volumes.capacities["/media/ann/Stick"] = {100'000'000'000, 200'000'000'000, std::nullopt};
  volumes.capacities["/media/ann/Ungranted"] = {100'000'000'000, 200'000'000'000, std::nullopt};

  // Without grants nothing is offered, although the folders exist and the drives are mounted.
  GrantedPaths::shared().replace({});
  EXPECT_TRUE(defaultBuildLocations(volumes).empty());

  // The home folder is granted but is not offered itself; it only opens the way to the folders
  // inside it. The expected order is drives, then other grants, then project folders, whatever the
  // order of the grants.
  GrantedPaths::shared().replace({homePath(), other.root(), "/media/ann/Stick"});
  EXPECT_EQ(defaultBuildLocations(volumes),
            (std::vector<std::string>{"/media/ann/Stick", other.root(), projects, desktop}));
  GrantedPaths::shared().replace({});
  // rmdir removes only empty folders, so one that holds anything stays.
  for (const auto& folder : {projects, desktop, documents}) ::rmdir(folder.c_str());
}

TEST(BuildLocations, OnlyGrantedExistingFoldersAreAvailable) {
  test::GrantedTree granted;
  const std::string present = granted.tree.folder("present");
  const std::string file = granted.tree.file("file");
  test::FixtureTree outside("outside", test::testRoot());
  // Each refused path fails for a different reason: it does not exist, it is a file, or it exists
  // outside the granted tree. The issues keep the order of the input.
  auto available = availableBuildLocations({present, granted.tree.path("deleted"), file, outside.root()});
  EXPECT_EQ(available.available, std::vector<std::string>{present});
  EXPECT_EQ(available.issues, (std::vector<std::string>{"Unavailable or missing access: " + granted.tree.path("deleted"),
                                                        "Unavailable or missing access: " + file,
                                                        "Unavailable or missing access: " + outside.root()}));
}

}  // namespace
}  // namespace orvane
