/*
 * Tests the measuring of disk use at three levels: allocatedSize for one path, the walk functions
 * with their limits, deadlines and link sets, and measureTarget for a whole catalogue category.
 * Expected sizes come from the blocks the file system reports for each fixture file, not from the
 * lengths written, so they hold on any file system. Throughout, -1 means that no trustworthy total
 * exists, while 0 is a real answer. A measurement either covers everything it was asked about or
 * says in what way it falls short.
 */
#include "quickclean/size_measurement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "quickclean/shared_size_walk.h"
#include "quickclean/target_catalogue.h"
#include "support/permissions_apply.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

// Allocated bytes, which may be more or less than the file's length. The path must exist, since
// the result of statPath is used without a check.
std::int64_t allocatedOf(const std::string& path) { return statPath(path)->allocated; }

TEST(AllocatedSize, SumsRegularFilesCountsHardLinksTwiceAndNeverFollowsLinks) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  std::string a = tree.file("unit/a.bin", std::string(10'000, 'a'));
  std::string b = tree.file("unit/.hidden/b.bin", std::string(5'000, 'b'));
  std::string c = tree.file("unit/App.app/Contents/c.bin", std::string(70'000, 'c'));
  tree.hardLink("unit/again.bin", "unit/a.bin");
  tree.link("unit/elsewhere", test::testRoot());
  tree.fifo("unit/pipe");
  // The first file counts twice because it is reached by two names. The hidden file and the one
  // inside the app bundle count like others, while the link and the pipe add nothing.
  EXPECT_EQ(allocatedSize(tree.path("unit")), 2 * allocatedOf(a) + allocatedOf(b) + allocatedOf(c));
  EXPECT_EQ(allocatedSize(a), allocatedOf(a));
  tree.folder("empty");
  EXPECT_EQ(allocatedSize(tree.path("empty")), 0);
}

TEST(AllocatedSize, IsIncompleteForLinksUngrantedMissingAndCancelled) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  tree.file("unit/a.bin", "a");
  tree.link("link", "unit");
  std::stop_source stop;
  // Stopped before the walk begins, so the result does not depend on how fast the walk runs.
  stop.request_stop();
  EXPECT_EQ(allocatedSize(tree.path("link")), -1);
  EXPECT_EQ(allocatedSize(tree.path("missing")), -1);
  EXPECT_EQ(allocatedSize(tree.path("unit"), stop.get_token()), -1);
  EXPECT_EQ(allocatedSize(test::testRoot()), -1);
}

TEST(AllocatedSize, MatchesAStraightforwardSumOfFileBlocks) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  // Sizes run from 0 to 38,883 bytes over seven folders, so the sum includes an empty file as well
  // as small and larger ones.
  for (int i = 0; i < 40; ++i)
    tree.file("unit/d" + std::to_string(i % 7) + "/f" + std::to_string(i), std::string(static_cast<std::size_t>(i) * 997, 'x'));
  std::int64_t reference = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(tree.path("unit")))
    if (entry.is_regular_file()) reference += allocatedOf(entry.path().string());
  EXPECT_EQ(allocatedSize(tree.path("unit")), reference);
}

TEST(AllocatedSize, SeveralThreadsInOneFolderGiveTheOneThreadAnswer) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  // Uneven folders at several depths, hard links, links and empty folders.
  for (int i = 0; i < 120; ++i) {
    // The three remainders repeat together only after 5 * 11 * 3 = 165 steps, so each of the 120
    // files gets a deepest folder of its own.
    const std::string folder = "unit/a" + std::to_string(i % 5) + "/b" + std::to_string(i % 11) + "/c" + std::to_string(i % 3);
    tree.file(folder + "/f" + std::to_string(i), std::string(static_cast<std::size_t>(i) * 613, 'x'));
    if (i % 9 == 0) tree.hardLink(folder + "/h" + std::to_string(i), folder + "/f" + std::to_string(i));
    if (i % 13 == 0) tree.link(folder + "/l" + std::to_string(i), "..");
    if (i % 17 == 0) tree.folder(folder + "/empty" + std::to_string(i));
  }
  const std::string unit = tree.path("unit");
  // The answer of a single thread is the reference that every other thread count must match.
  const std::int64_t one = allocatedSize(unit, {}, kSizeWalkEntryLimit, 1);
  EXPECT_GT(one, 0);
  for (std::size_t threads : {2u, 3u, 8u}) EXPECT_EQ(allocatedSize(unit, {}, kSizeWalkEntryLimit, threads), one) << threads;

  // Counts files, folders and links below the unit but not the unit itself, and does not enter
  // linked folders. The limit must count the same way: a limit of exactly this many passes, and
  // one less fails whatever the number of threads.
  std::size_t entries = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(unit); it != std::filesystem::recursive_directory_iterator(); ++it)
    ++entries;
  for (std::size_t threads : {1u, 2u, 3u}) {
    EXPECT_EQ(allocatedSize(unit, {}, entries, threads), one) << threads;
    EXPECT_EQ(allocatedSize(unit, {}, entries - 1, threads), -1) << threads;
  }
  tree.fifo("unit/a1/b1/c1/pipe");  // counted as an entry, adds nothing
  // The pipe makes one entry more than the old limit allows, so the total is refused although the
  // bytes are unchanged.
  EXPECT_EQ(allocatedSize(unit, {}, entries, 2), -1);
  EXPECT_EQ(allocatedSize(unit, {}, entries + 1, 2), one);
}

TEST(SizeWalkAtLeast, ALimitGivesALowerBoundAndAnyOtherDoubtNothing) {
  test::FixtureTree tree;  // not granted: the walk for the program's own destinations
  for (int i = 0; i < 30; ++i) tree.file("unit/d" + std::to_string(i % 3) + "/f" + std::to_string(i), std::string(5000, 'x'));
  const std::string unit = tree.path("unit");
  // Two threads by default for this test; only the limit, the grant check and the deadline vary
  // between calls.
  auto walk = [&](std::size_t limit, bool withinGrants, std::optional<std::chrono::steady_clock::time_point> deadline = {}) {
    return walkAllocatedSizeAtLeast(
        {.root = pathForms(unit), .entryLimit = limit, .threads = 2, .withinGrants = withinGrants, .deadline = deadline});
  };
  const SizeWalkOutcome whole = walk(kSizeWalkEntryLimit, false);
  EXPECT_GT(whole.bytes, 0);
  EXPECT_FALSE(whole.cutShort);
  EXPECT_EQ(walk(kSizeWalkEntryLimit, true).bytes, -1) << "outside the grants";

  // The unit holds 33 entries, 30 files and 3 folders, so a limit of 10 must stop the walk early.
  // Which entries are seen first is not fixed, hence a range and not an exact size.
  const SizeWalkOutcome limited = walk(10, false);
  EXPECT_TRUE(limited.cutShort);
  EXPECT_GE(limited.bytes, 0);
  EXPECT_LT(limited.bytes, whole.bytes);
  // A deadline that has already passed when the walk starts gives a lower bound of zero, marked as
  // cut short, and not the -1 of a failure.
  const SizeWalkOutcome late = walk(kSizeWalkEntryLimit, false, std::chrono::steady_clock::now());
  EXPECT_TRUE(late.cutShort);
  EXPECT_EQ(late.bytes, 0);
  // The plain walk keeps its answer: nothing at a limit.
  EXPECT_EQ(walkAllocatedSize({.root = pathForms(unit), .entryLimit = 10, .withinGrants = false}), -1);

  // A folder that cannot be read (root reads everything, so permissions are made to apply).
  std::int64_t inD1 = 0;
  // File i went to folder i % 3, so d1 holds files 1, 4, 7 and so on to 28. Their sizes are taken
  // now, while the folder can still be read.
  for (int i = 1; i < 30; i += 3) inD1 += allocatedOf(tree.path("unit/d1/f" + std::to_string(i)));
  auto passing = [&](const std::string& root) {
    return walkAllocatedSizeAtLeast(
        {.root = pathForms(root), .entryLimit = kSizeWalkEntryLimit, .withinGrants = false, .passUnreadableFolders = true});
  };
  // Declared outside the block so that the checks can wait until the folder's mode is restored.
  // The permissions apply only while the object in the block lives.
  SizeWalkOutcome unreadable, passed, unreadableRoot;
  ::chmod(tree.path("unit/d1").c_str(), 0);
  {
    test::PermissionsApply permissions;
    unreadable = walk(kSizeWalkEntryLimit, false);
    passed = passing(unit);
    unreadableRoot = passing(tree.path("unit/d1"));
  }
  ::chmod(tree.path("unit/d1").c_str(), 0755);
  // Without passUnreadableFolders an unreadable folder voids the whole result. It is not reported
  // as cut short, so a caller can tell a limit from a failure.
  EXPECT_EQ(unreadable.bytes, -1);
  EXPECT_FALSE(unreadable.cutShort);
  // Passed over when asked: the rest, as a lower bound; never the folder walked itself.
  EXPECT_EQ(passed.bytes, whole.bytes - inD1);
  EXPECT_TRUE(passed.passedOver);
  EXPECT_FALSE(passed.cutShort);
  EXPECT_FALSE(whole.passedOver);
  EXPECT_EQ(unreadableRoot.bytes, -1);
}

TEST(SizeWalkAtLeast, WithCountedLinksAFileLinkedTwiceCountsOnceAcrossWalks) {
  test::FixtureTree tree;
  const std::string a = tree.file("one/d/a.bin", std::string(30'000, 'a'));
  const std::string b = tree.file("one/e/b.bin", std::string(7'000, 'b'));
  tree.hardLink("one/f/a-again.bin", "one/d/a.bin");
  tree.hardLink("two/a-third.bin", "one/d/a.bin");
  for (std::size_t threads : {1u, 2u, 3u}) {
    // A new set for each thread count. With a shared one, the second round would find a.bin
    // already counted and the first total would be too small.
    CountedLinks counted;
    auto walk = [&](const char* root) {
      return walkAllocatedSizeAtLeast({.root = pathForms(tree.path(root)), .entryLimit = kSizeWalkEntryLimit,
                                       .threads = threads, .withinGrants = false, .countedLinks = &counted});
    };
    // This walk must come first: it counts a.bin once for its two names and records it, which is
    // why the later walk of the other folder finds nothing new.
    EXPECT_EQ(walk("one").bytes, allocatedOf(a) + allocatedOf(b)) << threads;
    EXPECT_EQ(walk("two").bytes, 0) << "already counted; " << threads;
  }
  EXPECT_EQ(walkAllocatedSizeAtLeast({.root = pathForms(tree.path("one")), .entryLimit = kSizeWalkEntryLimit,
                                      .withinGrants = false}).bytes,
            2 * allocatedOf(a) + allocatedOf(b))
      << "without the set, at each path";
}

// Shares one very large tree among the tests of the suite, built once before the first and deleted
// after the last, because creating it for each test would be slow.
class AllocatedSizeLimit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    granted = new test::GrantedTree("limit");
    // Exactly 250,000 entries below the unit: 250 folders of 999 files.
    for (int d = 0; d < 250; ++d) {
      std::string folder = granted->tree.folder("unit/d" + std::to_string(d));
      // The files number 250 * 999 = 249,750, and the 250 folders bring the entries to the limit.
      // They stay empty, so the expected size is zero. Each descriptor is closed at once, or the
      // process would run out of them.
      for (int f = 0; f < 999; ++f) ::close(::open((folder + "/" + std::to_string(f)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
  }
  static void TearDownTestSuite() { delete granted; }
  static test::GrantedTree* granted;
};
test::GrantedTree* AllocatedSizeLimit::granted = nullptr;

TEST_F(AllocatedSizeLimit, ExactlyTheLimitIsMeasuredAndOneMoreIsIncomplete) {
  EXPECT_EQ(allocatedSize(granted->tree.path("unit")), 0);
  // This changes the tree shared by the suite, so a later test would start from 250,001 entries.
  granted->tree.file("unit/one-more");
  EXPECT_EQ(allocatedSize(granted->tree.path("unit")), -1);
}

// Measures catalogue categories in the home folder, which is granted before each test. The grant
// and the folders are removed afterwards, since both would otherwise affect later tests.
class MeasureTarget : public ::testing::Test {
 protected:
  void SetUp() override { GrantedPaths::shared().replace({homeFolder()}); }
  void TearDown() override {
    GrantedPaths::shared().replace({});
    for (const char* folder : {"Library", ".npm", ".gradle", ".cache"})
      std::filesystem::remove_all(appendComponent(homeFolder(), folder));
  }
  std::string home(const std::string& relative) { return appendComponent(homeFolder(), relative); }
  void write(const std::string& relative, std::size_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(home(relative)).parent_path());
    ASSERT_TRUE(writeAtomically(home(relative), std::string(bytes, 'x')));
  }
  // The id must be in the catalogue, as the result of the lookup is used without a check.
  TargetMeasurement measure(const std::string& id) { return measureTarget(*TargetCatalogue::find(id), clock); }

  SettableClock clock{std::chrono::system_clock::now() + std::chrono::hours(1)};
};

TEST_F(MeasureTarget, MissingLocationsMeasureZero) {
  auto result = measure("derived");
  EXPECT_EQ(result.id, "derived");
  // A location that does not exist is zero without an issue here, whereas allocatedSize gives -1
  // for a missing path. Nothing to clean is an ordinary state for a category.
  EXPECT_EQ(result.size, 0);
  EXPECT_FALSE(result.issue);
}

TEST_F(MeasureTarget, SumsTheUnitsItAccepts) {
  write("Library/Developer/Xcode/DerivedData/App-1/Build/x.o", 9000);
  write("Library/Developer/Xcode/DerivedData/.DS_Store", 4000);
  write(".npm/_cacache/index", 3000);
  write(".gradle/caches/jars/a.jar", 3000);
  auto derived = measure("derived");
  // The 4,000 bytes of .DS_Store are missing from the sum because the category does not accept
  // that name.
  EXPECT_EQ(derived.size, allocatedOf(home("Library/Developer/Xcode/DerivedData/App-1/Build/x.o")));
  auto tools = measure("toolcache");
  // Only two of the tool folders exist; the others add nothing and raise no issue.
  EXPECT_EQ(tools.size, allocatedOf(home(".npm/_cacache/index")) + allocatedOf(home(".gradle/caches/jars/a.jar")));
  EXPECT_FALSE(tools.issue);
}

TEST_F(MeasureTarget, DoubtfulCategoriesGiveTheirIssue) {
  std::filesystem::create_directories(home("Library/Developer/Xcode/DerivedData"));
  ::symlink("/", home("Library/Developer/Xcode/DerivedData/root-link").c_str());
  // The link is a child the category accepts, but a link cannot be measured, and one such unit
  // makes the whole category incomplete.
  auto link = measure("derived");
  EXPECT_EQ(link.size, -1);
  EXPECT_EQ(link.issue, "Incomplete measurement \u2014 review a smaller folder");

  test::FixtureTree elsewhere{"caches"};
  std::filesystem::create_directories(home("Library"));
  ::symlink(elsewhere.root().c_str(), home("Library/Caches").c_str());
  // Here the category's own folder is the link, not something inside it, and this gets a different
  // sentence.
  EXPECT_EQ(measure("appcache").issue, "Redirected folder \u2014 inspect its actual location");

  // The lack of a grant is reported as such, and not as an absent folder with size zero.
  GrantedPaths::shared().replace({});
  auto ungranted = measure("dotcache");
  EXPECT_EQ(ungranted.size, -1);
  EXPECT_EQ(ungranted.issue, "Folder access required");
}

TEST_F(MeasureTarget, AListingErrorIsItsDescription) {
  write("Library/Developer/Xcode/DerivedData", 10);  // a file where a folder belongs
  auto result = measure("derived");
  EXPECT_EQ(result.size, -1);
  EXPECT_EQ(result.issue, "Not a directory.");
}

}  // namespace
}  // namespace orvane
