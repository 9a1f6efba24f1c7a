/*
 * Runs inspectTree and inspectAndMeasure on small real file trees and compares the snapshot, the
 * size or the exact refusal sentence. What may be inspected depends on GrantedPaths::shared(),
 * which is shared state: a test that replaces the grants changes the answer of the calls after it,
 * so the order of replace and inspect matters. The measuring tests hold inspectAndMeasure against
 * allocatedSize, a second way to the same number, so a change to how one of them counts must be
 * made in the other too.
 */
#include "cleanup/inspection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "core/file_system.h"
#include "core/locations.h"
#include "support/bind_mount.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

// Gives success and failure the same string form, so a mismatch prints the sentence that came
// back. The error is read only when there is no value.
std::string failureOf(const Inspection& result) { return result ? "(no failure)" : result.error().message; }

TEST(InspectTree, RefusesWhatIsNotGrantedOrIsReachedThroughALink) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  tree.file("real/x.txt");
  tree.link("via", "real");
  GrantedPaths::shared().replace({tree.path("real")});
  // Nothing named "other" was created, yet the answer is about access: the missing grant is
  // reported ahead of the missing item.
  EXPECT_EQ(failureOf(inspectTree(tree.path("other"), granted.clock)), "Folder access is missing or was removed.");
  GrantedPaths::shared().replace({tree.root()});
  // The grant now covers the whole tree, so only the link "via" on the way to the file can cause
  // this refusal.
  EXPECT_EQ(failureOf(inspectTree(tree.path("via/x.txt"), granted.clock)),
            "The selected path or an ancestor is a symbolic link. Choose its actual location.");
  // A "." component leads nowhere else and is not taken for a redirection.
  EXPECT_EQ(failureOf(inspectTree(tree.path("real/./x.txt"), granted.clock)), "(no failure)");
}

TEST(InspectTree, AGrantedRootIsInspectedButAGrantedHomeFolderIsProtected) {
  test::GrantedTree granted;
  granted.tree.file("a.txt", "abc");
  auto root = inspectTree(granted.tree.root(), granted.clock);
  ASSERT_TRUE(root) << failureOf(root);
  EXPECT_EQ(root->bytes, 3);

  // The grant names the home folder itself, which shows that a grant does not lift the protection
  // of main folders.
  GrantedPaths::shared().replace({homeFolder()});
  EXPECT_EQ(failureOf(inspectTree(homeFolder(), granted.clock)), "This is one of your computer's main folders.");
}

TEST(InspectTree, AGrantStopsAtAFolderMountedInsideIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "a bind mount needs root; run the tests as root to check this refusal";
  test::FixtureTree system("system", test::testRoot());
  system.file("cache/data.bin", "system data");
  test::GrantedTree granted;
  const std::string mountPoint = granted.tree.folder("Projects/mounted");
  test::BindMount bind(system.path("cache"), mountPoint);
  if (!bind.mounted()) GTEST_SKIP() << "this system refuses bind mounts";

  const std::string sentence = "It's on another drive or folder mounted at \u201C" + mountPoint +
                               "\u201D, which your folder access does not reach. Grant that folder itself to "
                               "review items there.";
  // The three refusals differ by where the mount lies: above the inspected file it is a matter of
  // access, while at the item or below it the item counts as a whole drive.
  EXPECT_EQ(failureOf(inspectTree(mountPoint + "/data.bin", granted.clock)), sentence);
  EXPECT_EQ(failureOf(inspectTree(mountPoint, granted.clock)), "This is a whole drive.");
  EXPECT_EQ(failureOf(inspectTree(granted.tree.path("Projects"), granted.clock)), "This is a whole drive.")
      << "a mount met inside a reviewed tree keeps its sentence";

  // The root grant alone did not reach across the mount. The added grant starts on the mounted
  // side, so the same file now passes.
  GrantedPaths::shared().replace({granted.tree.root(), mountPoint});
  EXPECT_EQ(failureOf(inspectTree(mountPoint + "/data.bin", granted.clock)), "(no failure)")
      << "granting the mounted folder itself reaches it";
}

TEST(InspectTree, ARegularFileGivesOneEntry) {
  test::GrantedTree granted;
  std::string file = granted.tree.file("one.bin", std::string(4096, 'z'));
  auto snapshot = inspectTree(file, granted.clock);
  ASSERT_TRUE(snapshot) << failureOf(snapshot);
  EXPECT_EQ(snapshot->entries.size(), 1u);
  // The key "." stands for the inspected item itself, so a plain file has that entry and no other.
  EXPECT_EQ(snapshot->entries.count("."), 1u);
  EXPECT_EQ(snapshot->bytes, 4096);
}

TEST(InspectTree, AMissingItemCannotBeRead) {
  test::GrantedTree granted;
  EXPECT_EQ(failureOf(inspectTree(granted.tree.path("gone"), granted.clock)), "Cannot read metadata for gone.");
}

TEST(InspectTree, TwoInspectionsOfAnUnchangedTreeAreEqualAndAChangeShows) {
  test::GrantedTree granted;
  granted.tree.file("item/a.txt", "1");
  granted.tree.file("item/b/c.txt", "2");
  auto first = inspectTree(granted.tree.path("item"), granted.clock);
  auto second = inspectTree(granted.tree.path("item"), granted.clock);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.value(), second.value());
  // Adds an entry rather than only touching a time, so the difference shows even if the clock has
  // not advanced between the two inspections.
  granted.tree.file("item/b/d.txt");
  auto third = inspectTree(granted.tree.path("item"), granted.clock);
  ASSERT_TRUE(third);
  EXPECT_NE(first.value(), third.value());
}

// A file of `length` bytes with one block written in its middle: its allocation is far
// below its size.
void makeSparse(const std::string& path, off_t length) {
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // Extending by ftruncate sets the length without writing data. With a length of 8 MiB, the one
  // byte then lands at offset 4,194,304 and makes the file system allocate space there only.
  ASSERT_EQ(::ftruncate(fd, length), 0);
  ASSERT_EQ(::pwrite(fd, "x", 1, length / 2), 1);
  ::close(fd);
}

TEST(InspectAndMeasure, AnItemThatPassesHasTheSizeWalksSize) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  tree.file("item/a.bin", std::string(9000, 'a'));
  tree.hardLink("item/sub/a.again", "item/a.bin");
  // Gives the file a third name outside the item, so its link count is 3 while two of its paths
  // lie inside. The size has to follow the paths met, not the link count.
  tree.hardLink("outside.bin", "item/a.bin");
  tree.link("item/sub/link", "../a.bin");
  tree.folder("item/empty");
  tree.file("item/sub/deeper/b.txt", "b");
  makeSparse(tree.path("item/sparse.img"), 8 << 20);
  tree.file("single.txt", std::string(5000, 's'));

  for (const char* item : {"item", "item/sub", "item/empty", "item/sparse.img", "single.txt"}) {
    const std::string path = tree.path(item);
    auto measured = inspectAndMeasure(path, granted.clock);
    ASSERT_FALSE(measured.failure) << item << ": " << measured.failure->message;
    EXPECT_EQ(measured.size, allocatedSize(path)) << item;
  }
  // Hard links count at each path, the sparse file by its blocks, the link not at all.
  EXPECT_GE(inspectAndMeasure(tree.path("item"), granted.clock).size, 2 * statPath(tree.path("item/a.bin"))->allocated);
  // The length is 8 MiB, so a result under 1 MiB can come only from counting allocated blocks.
  EXPECT_LT(inspectAndMeasure(tree.path("item/sparse.img"), granted.clock).size, 1 << 20);
}

TEST(InspectAndMeasure, TheSizeWalksEntryLimitHoldsAtItsEdge) {
  test::GrantedTree granted;
  // Even numbers go to d0 and odd ones to d1, three files each. With the two folders that makes
  // eight entries; the item itself is not counted.
  for (int i = 0; i < 6; ++i) granted.tree.file("item/d" + std::to_string(i % 2) + "/f" + std::to_string(i), "x");
  const std::string item = granted.tree.path("item");
  const std::size_t below = 8;  // two folders and six files
  for (std::size_t limit : {below - 1, below, below + 1}) {
    auto measured = inspectAndMeasure(item, granted.clock, {}, limit);
    ASSERT_FALSE(measured.failure) << limit;
    EXPECT_EQ(measured.size, allocatedSize(item, {}, limit)) << limit;
    // Limit 7 gives a negative size, 8 and 9 a real one. Passing the limit costs the item its size
    // but is no failure of the inspection.
    EXPECT_EQ(measured.size < 0, limit < below) << limit;
  }
}

TEST(InspectAndMeasure, ABlockedItemHasNoSize) {
  test::GrantedTree granted;
  granted.tree.file("item/a.txt", "1");
  granted.tree.fifo("item/pipe");
  auto measured = inspectAndMeasure(granted.tree.path("item"), granted.clock);
  ASSERT_TRUE(measured.failure);
  // Both functions must refuse with the same sentence, and -1 keeps a blocked item apart from an
  // empty one of size 0.
  EXPECT_EQ(measured.failure->message, inspectTree(granted.tree.path("item"), granted.clock).error().message);
  EXPECT_EQ(measured.size, -1);
}

}  // namespace
}  // namespace orvane
