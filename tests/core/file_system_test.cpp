#include "core/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/child_names.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

TEST(FileSystem, StatDoesNotFollowTheFinalLink) {
  FixtureTree tree;
  tree.file("target", "abc");
  tree.link("link", "target");
  EXPECT_EQ(statPath(tree.path("target"))->type(), EntryType::regular);
  EXPECT_EQ(statPath(tree.path("target"))->size, 3);
  EXPECT_EQ(statPath(tree.path("link"))->type(), EntryType::symlink);
  EXPECT_EQ(linkDestination(tree.path("link")).value(), "target");
  EXPECT_EQ(statPath(tree.path("missing")).error().code, ENOENT);
  EXPECT_EQ(linkDestination(tree.path("target")).error().code, EINVAL);
}

TEST(FileSystem, ExistenceFollowsLinks) {
  FixtureTree tree;
  tree.folder("dir");
  tree.file("file");
  tree.link("dirLink", "dir");
  tree.link("dangling", "nowhere");
  const struct {
    const char* name;
    bool exists, isDirectory;
  } cases[] = {{"dir", true, true}, {"file", true, false}, {"dirLink", true, true},
               {"dangling", false, false}, {"missing", false, false}};
  for (const auto& c : cases) {
    Existence e = existence(tree.path(c.name));
    EXPECT_EQ(e.exists, c.exists) << c.name;
    EXPECT_EQ(e.isDirectory, c.isDirectory) << c.name;
  }
}

TEST(FileSystem, ChildNamesIsEmptyForAnythingThatCannotBeListed) {
  FixtureTree tree;
  tree.file(".hidden");
  tree.folder("sub");
  EXPECT_EQ(childNames(tree.root()), (NameSet{".hidden", "sub"}));
  EXPECT_TRUE(childNames(tree.path(".hidden")).empty());
  EXPECT_TRUE(childNames(tree.path("missing")).empty());
}

TEST(FileSystem, TellsMountRootsFromOrdinaryFolders) {
  FixtureTree tree;
  EXPECT_EQ(isVolume("/"), true);
  EXPECT_EQ(isVolume("/proc"), true);
  EXPECT_EQ(isVolume(tree.root()), false);
  EXPECT_EQ(isVolume(tree.path("missing")), std::nullopt);
}

TEST(FileSystem, CreatesFoldersWritesAtomicallyAndAppends) {
  FixtureTree tree;
  std::string logs = tree.path("Library/Logs");
  ASSERT_TRUE(createFolders(logs));
  ASSERT_TRUE(createFolders(logs));  // already there
  std::string file = logs + "/x.log";
  ASSERT_TRUE(writeAtomically(file, "one\n"));
  ASSERT_TRUE(appendAndSync(file, "two\n"));
  EXPECT_EQ(readWholeFile(file).value(), "one\ntwo\n");
  EXPECT_EQ(itemSize(file).value(), 8);
  ASSERT_TRUE(writeAtomically(file, ""));
  EXPECT_EQ(readWholeFile(file).value(), "");
  EXPECT_EQ(childNames(logs), (NameSet{"x.log"}));  // no temporary file left behind

  EXPECT_EQ(appendAndSync(tree.path("missing.log"), "x").error().code, ENOENT);
  tree.file("blocker");
  EXPECT_FALSE(createFolders(tree.path("blocker/sub")));
  EXPECT_FALSE(writeAtomically(tree.path("nofolder/x"), "x"));
}

}  // namespace
}  // namespace orvane
