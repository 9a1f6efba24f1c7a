/*
 * Checks the path helpers in two groups: textual ones, which collapse, split, join and compare
 * paths by whole components, and resolved(), which also follows links on disk. The textual cases
 * need no files, though a relative path is taken from the current folder. The resolved() cases
 * build a small tree of folders and links and state their results from the resolved form of its
 * root, so they hold wherever the tree is placed.
 */
#include "core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

TEST(Standardized, RemovesDotsAndDuplicateSeparatorsWithoutTheDisk) {
  // A ".." at the root has nothing to remove, so "/../../a" gives "/a". Only components that are
  // exactly "." or ".." are special; "..." and "..b" are ordinary names and stay.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/", "/"},
      {"//", "/"},
      {"/a/b/", "/a/b"},
      {"/a//b///c", "/a/b/c"},
      {"/a/./b/.", "/a/b"},
      {"/Users/a/Projects/app/../lib", "/Users/a/Projects/lib"},
      {"/Users/a/Projects/../Music", "/Users/a/Music"},
      {"/..", "/"},
      {"/../../a", "/a"},
      {"/a/.../b", "/a/.../b"},
      {"/a/..b", "/a/..b"},
  };
  for (const auto& c : cases) EXPECT_EQ(standardized(c.in), c.out) << c.in;
}

TEST(Standardized, TakesARelativePathFromTheCurrentFolder) {
  char here[PATH_MAX];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(standardized("x/../y"), appendComponent(here, "y"));
}

TEST(Standardized, KeepsEveryByteOfUnusualNames) {
  const std::string odd = std::string("/a/bad\xFF\xFEname/line\nbreak/-leading");
  EXPECT_EQ(standardized(odd), odd);
}

TEST(PathHelpers, SplitAndJoin) {
  EXPECT_EQ(lastComponent("/a/b.txt"), "b.txt");
  EXPECT_EQ(lastComponent("/a/b/"), "b");
  EXPECT_EQ(lastComponent("/"), "/");
  EXPECT_EQ(parentPath("/a/b"), "/a");
  EXPECT_EQ(parentPath("/a"), "/");
  EXPECT_EQ(appendComponent("/", "x"), "/x");
  EXPECT_EQ(appendComponent("/a", "x"), "/a/x");
  // The leading "/" counts as a component of its own, so an absolute path can be told from a
  // relative one.
  EXPECT_EQ(pathComponents(std::string_view("/a/b")), (std::vector<std::string_view>{"/", "a", "b"}));
  EXPECT_EQ(pathText("/a/b//"), "/a/b");
  EXPECT_EQ(pathText("/"), "/");
}

TEST(PathHelpers, ExtensionIsAfterTheLastDotUnlessTheDotLeads) {
  EXPECT_EQ(pathExtension("Cert.P12"), "P12");
  EXPECT_EQ(pathExtension("archive.tar.gz"), "gz");
  EXPECT_EQ(pathExtension(".env"), "");
  EXPECT_EQ(pathExtension("README"), "");
  EXPECT_EQ(pathExtension("trailing."), "");
}

TEST(PathHelpers, InsideMeansEqualOrBelowAWholeComponent) {
  EXPECT_TRUE(isInside("/Users/a", "/Users/a"));
  EXPECT_TRUE(isInside("/Users/a/x", "/Users/a"));
  EXPECT_FALSE(isInside("/Users/ab", "/Users/a"));
  EXPECT_TRUE(isInside("/anything", "/"));
  EXPECT_FALSE(isStrictlyInside("/Users/a", "/Users/a"));
  EXPECT_TRUE(isStrictlyInside("/Users/a/x", "/Users/a"));
  // The root already ends in a separator, so a plain search for the folder followed by "/" would
  // look for "//" and miss "/x".
  EXPECT_TRUE(isStrictlyInside("/x", "/"));
  EXPECT_FALSE(isStrictlyInside("/", "/"));
}

TEST(PathHelpers, ThePathBelowAFolderStartsAtAWholeComponent) {
  const struct {
    const char* path;
    const char* folder;
    // Empty means the path is the folder itself, and nullopt means it lies outside. Otherwise the
    // rest keeps its leading slash, also when the folder is "/".
    std::optional<std::string_view> below;
  } cases[] = {
      {"/home/ann/Downloads/x.iso", "/home/ann", "/Downloads/x.iso"},
      {"/home/ann", "/home/ann", ""},
      {"/home/ann2/Downloads/x.iso", "/home/ann", std::nullopt},
      {"/home/ann2", "/home/ann", std::nullopt},
      {"/home/an", "/home/ann", std::nullopt},
      {"/home", "/home/ann", std::nullopt},
      {"/etc/passwd", "/", "/etc/passwd"},
      {"/", "/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pathBelow(c.path, c.folder), c.below) << c.path << " below " << c.folder;
}

class Resolved : public ::testing::Test {
 protected:
  FixtureTree tree{"resolve"};
  // Must stay declared after tree, since members are initialized in declaration order and this one
  // reads the tree's root.
  std::string real = resolved(tree.root());  // the fixture's own ancestors may be links
};

TEST_F(Resolved, ReplacesLinksAndKeepsAMissingTail) {
  tree.folder("private/tmp");
  tree.link("tmp", "private/tmp");
  tree.folder("a/b");
  // Relative to the folder holding the link, ".." is "a", so "a/b/up/c" resolves to "a/c".
  tree.link("a/b/up", "..");
  tree.link("abs", real + "/a");

  EXPECT_EQ(resolved(tree.path("tmp/x")), real + "/private/tmp/x");
  EXPECT_EQ(resolved(tree.path("tmp")), real + "/private/tmp");
  EXPECT_EQ(resolved(tree.path("a/b/up/c")), real + "/a/c");
  EXPECT_EQ(resolved(tree.path("abs/b")), real + "/a/b");
  // Past the first missing component there is no link to follow, so ".." simply removes "deeper"
  // and leaves "missing/x".
  EXPECT_EQ(resolved(tree.path("missing/deeper/../x")), real + "/missing/x");
}

TEST_F(Resolved, GivesADefinedAnswerForLoopsDanglingLinksAndFiles) {
  tree.link("loopA", "loopB");
  tree.link("loopB", "loopA");
  tree.link("self", "self");
  tree.link("dangling", "nowhere/target");
  tree.file("plain");

  // A loop has no final target, so the link's own name is kept and the rest of the path is
  // appended to it.
  EXPECT_EQ(resolved(tree.path("loopA/x")), real + "/loopA/x");
  EXPECT_EQ(resolved(tree.path("self")), real + "/self");
  // A dangling link is still followed, and the answer is its target although that does not exist.
  EXPECT_EQ(resolved(tree.path("dangling")), real + "/nowhere/target");
  EXPECT_EQ(resolved(tree.path("plain/x")), real + "/plain/x");
}

TEST_F(Resolved, KeepsPathsLongerThanTheSystemLimit) {
  std::string deep = tree.root();
  while (deep.size() <= PATH_MAX + 100) deep += "/" + std::string(200, 'd');
  // Each added component is 200 characters, within the usual 255-byte limit for a name, so it is
  // the total that passes PATH_MAX. The added folders do not exist, and they must come back
  // unchanged behind the resolved root.
  EXPECT_EQ(resolved(deep), real + deep.substr(tree.root().size()));
}

TEST_F(Resolved, KeepsUnusualNamesByteForByte) {
  const std::string odd = "bad\xFF\xFE\nname";
  tree.folder(odd);
  tree.folder("-dash");
  tree.link("to-odd", odd);
  EXPECT_EQ(resolved(tree.path("to-odd")), real + "/" + odd);
  EXPECT_EQ(resolved(tree.path("-dash")), real + "/-dash");
}

TEST(PathForms, HoldsBothForms) {
  PathForms forms = pathForms("/a/./b/../c");
  EXPECT_EQ(forms.standardized, "/a/c");
  EXPECT_EQ(forms.resolved, "/a/c");
}

}  // namespace
}  // namespace orvane
