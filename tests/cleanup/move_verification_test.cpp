/*
 * Checks sameAfterRename, which decides whether a tree found after a move is the one reviewed
 * before it. The first test changes one detail at a time in a hand-made snapshot, which fixes what
 * the comparison forgives. The second performs real renames and takes snapshots before and after
 * through walked, to show that file systems change no more than that. The two belong together:
 * forgiving another field needs a new row in the first and evidence from the second.
 */
#include "cleanup/move_verification.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "core/file_system.h"
#include "core/paths.h"
#include "support/fixture_tree.h"
#include "support/run_program.h"

namespace orvane {
namespace {

// The tree at `location` as the check after a move sees it.
TreeSnapshot walked(const std::string& location) {
  auto root = FileStamp::read(location);
  EXPECT_TRUE(root);
  TreeSnapshot reviewed;
  if (root) reviewed.entries["."] = root.value();
  WalkContext context;
  context.root = location;
  // If the stamp could not be read, the device falls back to 0 and the test has already recorded a
  // failure; the walk still runs.
  context.rootDevice = root ? root->device : 0;
  context.startUptime = systemClock().uptime();
  context.cutoff = WallTime::max();
  context.judgeEntries = false;
  // walkTree gives back something only on failure. Its real result is collected in the context.
  EXPECT_FALSE(walkTree(location, 0, context));
  return context.snapshot;
}

TEST(SameAfterRename, PassesOverOnlyTheItemsOwnStatusChangeTime) {
  TreeSnapshot reviewed;
  // The octal modes carry the type: 040755 is a folder and 0100644 a regular file.
  reviewed.entries["."] = FileStamp{7, 100, 040755, 4096, 10, 1, 20, 2, std::nullopt};
  reviewed.entries["f"] = FileStamp{7, 101, 0100644, 5, 10, 1, 20, 2, std::nullopt};
  reviewed.bytes = 5;
  const struct {
    const char* name;
    std::function<void(TreeSnapshot&)> change;
    bool same;
  } cases[] = {
      {"nothing", [](TreeSnapshot&) {}, true},
      {"the item's status-change time", [](TreeSnapshot& t) { t.entries["."].changedSeconds = 99, t.entries["."].changedNanos = 9; }, true},
      {"the item's modification time", [](TreeSnapshot& t) { t.entries["."].modifiedNanos = 9; }, false},
      {"the item's inode", [](TreeSnapshot& t) { t.entries["."].inode = 1; }, false},
      {"the item's device", [](TreeSnapshot& t) { t.entries["."].device = 8; }, false},
      {"the item's size", [](TreeSnapshot& t) { t.entries["."].size = 1; }, false},
      {"the item's type", [](TreeSnapshot& t) { t.entries["."].mode = 0100755; }, false},
      {"a descendant's status-change time", [](TreeSnapshot& t) { t.entries["f"].changedNanos = 9; }, false},
      {"an entry added", [](TreeSnapshot& t) { t.entries.insert_or_assign("g", t.entries.at("f")); }, false},
      {"an entry renamed",
       [](TreeSnapshot& t) {
         // Copies the stamp to the new name before erasing the old one. The number of entries and
         // the bytes stay as they were, so only the names can reveal the change.
         t.entries.insert_or_assign("g", t.entries.at("f"));
         t.entries.erase("f");
       },
       false},
      {"the bytes", [](TreeSnapshot& t) { t.bytes = 6; }, false},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row keeps one row's change out of the next.
    TreeSnapshot moved = reviewed;
    c.change(moved);
    EXPECT_EQ(sameAfterRename(reviewed, moved), c.same) << c.name;
  }
}

// A file system of the given type in an image file mounted on `at`; false when this machine
// cannot make or mount one.
bool mountImage(const std::string& type, const std::string& image, const std::string& at) {
  const std::string mkfs = "/usr/sbin/mkfs." + type;
  if (::access(mkfs.c_str(), X_OK) != 0) return false;
  {
    int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    // Sets a length of 320 MiB without writing data, so the image takes little real space until it
    // is formatted.
    bool sized = ::ftruncate(fd, 320LL << 20) == 0;
    ::close(fd);
    if (!sized) return false;
  }
  // The second attempt goes without "-q", for a tool that does not accept that option.
  if (test::runProgram(mkfs, {"-q", image}).status != 0 && test::runProgram(mkfs, {image}).status != 0) return false;
  return test::runProgram("/usr/bin/mount", {"-o", "loop", image, at}).status == 0;
}

// Which fields of a moved item's own stamp a rename into another folder changes, on every file
// system this machine can reach: only the status-change time, never anything below the item.
TEST(SameAfterRename, ARenameChangesOnlyWhatTheCheckPassesOver) {
  test::FixtureTree tree("filesystems");
  std::vector<std::string> checked;
  auto probe = [&](const std::string& name, const std::string& base) {
    createFolders(base + "/place/item/sub");
    createFolders(base + "/trash");
    writeAtomically(base + "/place/item/sub/f", "content");
    writeAtomically(base + "/place/file", "content");
    // A rename within one clock tick could hide a change of time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const char* item : {"item", "file"}) {
      const TreeSnapshot before = walked(base + "/place/" + item);
      // Both paths lie under the same base. A rename across file systems would fail instead of
      // moving the item.
      ASSERT_EQ(::rename((base + "/place/" + item).c_str(), (base + "/trash/" + item).c_str()), 0) << name;
      const TreeSnapshot after = walked(base + "/trash/" + item);
      EXPECT_TRUE(sameAfterRename(before, after)) << name << " " << item;
      TreeSnapshot exact = after;
      // Puts the old status-change time back and then asks for full equality. This check does not
      // rely on sameAfterRename, so it also catches a changed field that the function might pass
      // over.
      exact.entries["."].changedSeconds = before.entries.at(".").changedSeconds;
      exact.entries["."].changedNanos = before.entries.at(".").changedNanos;
      EXPECT_EQ(exact, before) << name << " " << item << ": a field other than the status-change time changed";
    }
    checked.push_back(name);
  };

  probe("this machine's own", tree.path("own"));
  for (const std::string type : {"tmpfs", "ext4", "xfs", "btrfs"}) {
    const std::string at = tree.folder(type);
    bool mounted = type == "tmpfs" ? ::mount("orvane-test", at.c_str(), "tmpfs", 0, "size=4m") == 0
                                   : mountImage(type, tree.path(type + ".img"), at);
    // A file system that cannot be mounted here is left out without failing the test. The list
    // printed at the end tells which ones were really checked.
    if (!mounted) continue;
    probe(type, at);
    ::umount2(at.c_str(), MNT_DETACH);
  }
  std::string list;
  for (const auto& name : checked) list += " " + name;
  std::fprintf(stderr, "checked:%s\n", list.c_str());
}

}  // namespace
}  // namespace orvane
