/*
 * Exercises the shared list of granted folders: which paths count as inside a grant, how links and
 * ".." are treated, and what readers see while the list is being swapped. The tests work on one
 * GrantedPaths object, so a list left behind by one test would reach the next. Paths are tested
 * either through the object itself or through a Reader, which keeps a copy and takes it again
 * after a replacement.
 */
#include "core/granted_paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/paths.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

class GrantedPathsTest : public ::testing::Test {
 protected:
  // AReaderSeesEachReplacementAtItsNextTest expects to start with no grants, which holds only if
  // the list is emptied after the tests before it.
  void TearDown() override { grants.replace({}); }
  GrantedPaths& grants = GrantedPaths::shared();
};

TEST_F(GrantedPathsTest, NoGrantsContainNothing) {
  grants.replace({});
  EXPECT_FALSE(grants.contains("/"));
  EXPECT_FALSE(grants.contains("/home/a"));
}

TEST_F(GrantedPathsTest, TheRootGrantContainsEverything) {
  grants.replace({"/"});
  EXPECT_TRUE(grants.contains("/"));
  EXPECT_TRUE(grants.contains("/etc/passwd"));
}

TEST_F(GrantedPathsTest, ContainsByWholeComponents) {
  grants.replace({"/Users/a"});
  EXPECT_TRUE(grants.contains("/Users/a"));
  EXPECT_TRUE(grants.contains("/Users/a/x"));
  // "/Users/ab" begins with the text of the grant, but "ab" is a different component from "a". The
  // next path differs only in letter case, and that counts as well.
  EXPECT_FALSE(grants.contains("/Users/ab"));
  EXPECT_FALSE(grants.contains("/users/a/x"));
}

TEST_F(GrantedPathsTest, DotDotIsRemovedBeforeTesting) {
  grants.replace({"/Users/a/Projects"});
  // The text collapses to "/Users/a/Projects/lib", still inside the grant; the next one collapses
  // to "/Users/a/Music", outside it.
  EXPECT_TRUE(grants.contains("/Users/a/Projects/app/../lib"));
  EXPECT_FALSE(grants.contains("/Users/a/Projects/../Music"));
}

TEST_F(GrantedPathsTest, ALocationThroughALinkIsTestedByItsTarget) {
  FixtureTree tree;
  tree.folder("private/tmp");
  tree.link("tmp", "private/tmp");
  grants.replace({tree.path("private/tmp")});
  // "x" need not exist: the link in front of it is followed, giving "private/tmp/x". The folder
  // above a grant is not itself granted.
  EXPECT_TRUE(grants.contains(tree.path("tmp/x")));
  EXPECT_FALSE(grants.contains(tree.path("private")));
}

TEST_F(GrantedPathsTest, ARootKeepsTheTargetItHadWhenGranted) {
  FixtureTree tree;
  tree.folder("one");
  tree.folder("two");
  std::string link = tree.link("current", "one");
  // The link is followed here, so the grant becomes "one". Pointing the link at "two" afterwards
  // changes nothing until replace() is called with it again.
  grants.replace({link});
  ::unlink(link.c_str());
  tree.link("current", "two");
  EXPECT_TRUE(grants.contains(tree.path("one/x")));
  EXPECT_FALSE(grants.contains(tree.path("two/x")));
  grants.replace({link});
  EXPECT_TRUE(grants.contains(tree.path("two/x")));
}

TEST_F(GrantedPathsTest, ReadersSeeTheOldOrTheNewListWhole) {
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    GrantedPaths::Reader walker(grants);
    while (!done) {
      // Both roots are always granted together, so a reader sees both or neither.
      auto list = grants.paths();
      if (!list.empty() && list != std::vector<std::string>{"/data/a", "/data/b"}) ++torn;
      (void)grants.contains("/data/b/x");
      (void)walker.containsResolved("/data/b/x");  // a walk's copy, taken again as replacements come
    }
  });
  // Odd rounds grant both roots and even rounds none, so the list swings between the two states
  // the reader accepts.
  for (int i = 0; i < 2000; ++i) grants.replace(i % 2 ? std::vector<std::string>{"/data/a", "/data/b"} : std::vector<std::string>{});
  // Must come before join(), since the reader loops until it sees this flag.
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
}

// A walk's reader keeps its copy between entries, yet a grant taken back mid-walk is seen at
// the very next entry, and a new grant too.
TEST_F(GrantedPathsTest, AReaderSeesEachReplacementAtItsNextTest) {
  // Made while the list is empty, so the first true answer below can only come from noticing the
  // replacement.
  GrantedPaths::Reader reader(grants);
  EXPECT_FALSE(reader.containsResolved("/data/a/x"));
  grants.replace({"/data/a"});
  EXPECT_TRUE(reader.containsResolved("/data/a/x"));
  EXPECT_TRUE(reader.containsResolved("/data/a/y"));
  grants.replace({"/data/b"});
  EXPECT_FALSE(reader.containsResolved("/data/a/x"));
  EXPECT_TRUE(reader.containsResolved("/data/b"));
  grants.replace({});
  EXPECT_FALSE(reader.containsResolved("/data/b"));
}

}  // namespace
}  // namespace orvane
