/*
 * Exercises the desktop Trash on real files: items are moved in, looked up through their info
 * files, put back, and recovered after a killed run. A move needs a path plus the device and inode
 * seen earlier, and it must refuse when the two disagree or the parent path goes through a link.
 * The info files are also checked as plain text, without any move. Tests share the process's home
 * Trash, so they look for their own names. Those that need a mount or desktop tools skip
 * themselves where these are not available.
 */
#include "platform/freedesktop_trash.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/file_uri.h"
#include "support/fixture_tree.h"
#include "platform/trash_record.h"
#include "support/child_processes.h"
#include "support/run_program.h"

namespace orvane {
namespace {

using test::FixtureTree;

// Takes the identity as it is now, so call it before the move. A failed stat marks the test failed
// and returns a default identity.
ItemIdentity identityOf(const std::string& path) {
  auto stat = statPath(path);
  EXPECT_TRUE(stat);
  return stat ? ItemIdentity{stat->device, stat->inode} : ItemIdentity{};
}

// Goes up two levels from the trashed item, from Trash/files/name to Trash, then down to
// info/name.trashinfo. An unreadable info file gives an empty string, which makes the comparisons
// on it fail.
std::string infoOf(const std::string& destination) {
  std::string folder(parentPath(parentPath(destination)));
  auto info = readWholeFile(folder + "/info/" + std::string(lastComponent(destination)) + ".trashinfo");
  return info ? info.value() : std::string();
}

class TrashTest : public ::testing::Test {
 protected:
  // 2026-12-16 09:30:00 UTC
  SettableClock clock{WallTime(std::chrono::seconds(1797413400))};
  // Declared after the clock because members are built in order and this one is built from it.
  FreedesktopTrash trash{clock};
  FixtureTree tree{"trash"};
};

// The DeletionDate has no zone in it, so TZ is set to UTC before the move to make 09:30:00 the
// expected hour.
TEST_F(TrashTest, MovesFilesAndFoldersIntoTheHomeTrashWithTheirInfo) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  std::string file = tree.file("notes 1+1.txt", "abc");
  std::string folder = tree.file("build/out/a.o", "x");
  // The fixture call returned the path of the inner a.o; the variable now points at the top folder
  // so that the whole tree is moved.
  folder = tree.path("build");

  auto moved = trash.moveToTrash(file, identityOf(file));
  ASSERT_TRUE(moved) << moved.error().description;
  EXPECT_EQ(moved->location, trashFolder() + "/files/notes 1+1.txt");
  EXPECT_FALSE(existence(file).exists);
  EXPECT_EQ(readWholeFile(moved->location).value(), "abc");
  EXPECT_EQ(infoOf(moved->location), "[Trash Info]\nPath=" + tree.root() + "/notes%201%2B1.txt\n"
                                   "DeletionDate=2026-12-16T09:30:00\n");

  auto movedFolder = trash.moveToTrash(folder, identityOf(folder));
  ASSERT_TRUE(movedFolder) << movedFolder.error().description;
  EXPECT_TRUE(existence(movedFolder->location + "/out/a.o").exists);
}

TEST_F(TrashTest, SameNamesGetDistinctPlacesAndOddNamesArePercentEncoded) {
  std::vector<std::string> destinations;
  // The previous round moved the file away, so the same path is free again and gets new content:
  // 0, 1, then 2.
  for (int i = 0; i < 3; ++i) {
    std::string file = tree.file("same.txt", std::to_string(i));
    auto moved = trash.moveToTrash(file, identityOf(file));
    ASSERT_TRUE(moved) << moved.error().description;
    destinations.push_back(moved->location);
  }
  // The set drops duplicates, so a size of 3 means that no two moves got the same place.
  EXPECT_EQ(std::set<std::string>(destinations.begin(), destinations.end()).size(), 3u);
  EXPECT_EQ(readWholeFile(destinations[2]).value(), "2");

  std::string odd = tree.file("bad\xFF\nname", "x");
  auto moved = trash.moveToTrash(odd, identityOf(odd));
  ASSERT_TRUE(moved) << moved.error().description;
  EXPECT_NE(infoOf(moved->location).find("/bad%FF%0Aname\n"), std::string::npos);

  // With the ten characters of .trashinfo the name would be 260 bytes, past the 255 that common
  // Linux file systems allow. The move must succeed all the same, so the info file cannot carry
  // the full name.
  std::string longName = tree.file(std::string(250, 'L'), "x");
  auto movedLong = trash.moveToTrash(longName, identityOf(longName));
  ASSERT_TRUE(movedLong) << movedLong.error().description;
}

TEST_F(TrashTest, RefusesAnItemThatIsNotTheReviewedOneAndLeavesNoInfoBehind) {
  std::string file = tree.file("item.txt", "new");
  std::string other = tree.file("other.txt");
  // Passing the identity of another file stands for an item replaced between the review and the
  // move.
  auto refused = trash.moveToTrash(file, identityOf(other));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().description,
            "\u201Citem.txt\u201D changed before it could be moved to the Trash; nothing was moved.");
  EXPECT_TRUE(existence(file).exists);
  auto missing = trash.moveToTrash(tree.path("gone"), ItemIdentity{});
  EXPECT_FALSE(missing);
  // With an error code, a missing info folder gives an empty loop instead of an exception; this
  // test may run before anything has been trashed.
  std::error_code noTrashYet;
  for (auto& entry : std::filesystem::directory_iterator(trashFolder() + "/info", noTrashYet))
    EXPECT_FALSE(entry.path().filename().string().starts_with("item.txt")) << entry.path();
}

TEST_F(TrashTest, RefusesAnItemWhoseParentPathGoesThroughALink) {
  std::string file = tree.file("real/item.txt");
  tree.link("via", "real");
  // The identity is the right one, so the refusal can come only from the link in the parent path.
  auto refused = trash.moveToTrash(tree.path("via/item.txt"), identityOf(file));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().description,
            "The folder holding \u201Citem.txt\u201D is a link or was replaced before the move; nothing was moved.");
  EXPECT_TRUE(existence(file).exists);
}

TEST_F(TrashTest, AParentSwappedForALinkInALoopNeverGetsTheWrongItemMoved) {
  // The reviewed items live in "p"; a decoy folder holds same-named items. Another thread
  // keeps swapping "p" for a link to the decoy and back while the items are moved.
  constexpr int kItems = 60;
  // Identities are taken before the swapping thread starts, so they surely belong to the real
  // items and not to the decoys.
  std::vector<ItemIdentity> reviewed;
  for (int i = 0; i < kItems; ++i) {
    std::string name = "item" + std::to_string(i);
    reviewed.push_back(identityOf(tree.file("p/" + name, "real")));
    tree.file("decoy/" + name, "decoy");
  }
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    const std::string p = tree.path("p"), aside = tree.path("p.real");
    while (!done) {
      // The link is made only once the real folder has been set aside; the name is briefly absent
      // between the steps, and a move may fail for that reason too.
      if (::rename(p.c_str(), aside.c_str()) == 0) {
        ::symlink("decoy", p.c_str());
        // Gives the moving thread a chance to run while the name leads to the decoy.
        std::this_thread::yield();
        ::unlink(p.c_str());
        ::rename(aside.c_str(), p.c_str());
      }
      // Leaves the real folder in place for a while, so that some moves can succeed between swaps.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  int movedCount = 0;
  for (int i = 0; i < kItems; ++i) {
    auto moved = trash.moveToTrash(tree.path("p/item" + std::to_string(i)), reviewed[i]);
    // A refusal is a fair outcome during a swap. What counts is that a move reported as done took
    // the reviewed item, shown by its content and inode.
    if (!moved) continue;
    ++movedCount;
    EXPECT_EQ(readWholeFile(moved->location).value(), "real");
    auto stat = statPath(moved->location);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->inode, reviewed[i].inode);
  }
  // The swapper must have ended before the decoys are checked, so that nothing is renamed
  // underneath the checks.
  done = true;
  swapper.join();
  for (int i = 0; i < kItems; ++i)
    EXPECT_TRUE(existence(tree.path("decoy/item" + std::to_string(i))).exists) << i;
  // The number moved depends on timing, so it is printed and not asserted.
  std::fprintf(stderr, "moved %d of %d while the parent was being swapped\n", movedCount, kItems);
}

TEST_F(TrashTest, FileManagersListTheMovedItems) {
  std::string file = tree.file("listed-by-trash-cli.txt", "x");
  ASSERT_TRUE(trash.moveToTrash(file, identityOf(file)));
  // The skip comes after the move, so the move itself is checked even where the tool is not
  // installed.
  if (::access("/usr/bin/trash-list", X_OK) != 0) GTEST_SKIP() << "trash-cli is not installed";
  auto run = test::runProgram("/usr/bin/trash-list", {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(file), std::string::npos) << run.out;
}

bool canRun(const char* program) { return ::access(program, X_OK) == 0; }

TEST_F(TrashTest, TheDesktopListsAndRestoresTheMovedItemToItsPlace) {
  if (!canRun("/usr/bin/gio") || !canRun("/usr/bin/dbus-run-session") || !canRun("/usr/libexec/gvfsd"))
    GTEST_SKIP() << "gio, gvfs or dbus-run-session is not installed";
  std::string file = tree.file("restore me.txt", "precious");
  auto moved = trash.moveToTrash(file, identityOf(file));
  ASSERT_TRUE(moved) << moved.error().description;
  // Built from the name the item has in the Trash, which can differ from its original name after a
  // clash. Here the last part becomes restore%20me.txt.
  const std::string uri = "trash:///" + percentEncodedPath(lastComponent(moved->location));

  // A private session bus is started for the one command, so the result does not depend on a
  // desktop session being open.
  auto listed = test::runProgram("/usr/bin/dbus-run-session", {"--", "gio", "trash", "--list"});
  EXPECT_NE(listed.out.find(uri + "\t" + file), std::string::npos) << listed.out << listed.err;

  auto restored = test::runProgram("/usr/bin/dbus-run-session", {"--", "gio", "trash", "--restore", uri});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(readWholeFile(file).value(), "precious");
  EXPECT_FALSE(existence(moved->location).exists);
}

TEST_F(TrashTest, ItemsOnAnotherDriveGoToThatDrivesOwnTrash) {
  std::string mountPoint = tree.folder("drive");
  // A tmpfs has a device number of its own, which makes the folder count as another drive.
  // Mounting needs privileges, hence the skip.
  if (::mount("orvane-test", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0)
    GTEST_SKIP() << "cannot mount a file system here";
  std::string file = mountPoint + "/photos/old.jpg";
  std::filesystem::create_directories(mountPoint + "/photos");
  ASSERT_TRUE(writeAtomically(file, "jpg"));
  auto moved = trash.moveToTrash(file, identityOf(file));
  // Read before the unmount, which takes the files out of reach. The checks on the move wait until
  // after it, so that a failing one does not leave the drive mounted.
  std::string info = moved ? infoOf(moved->location) : "";
  ::umount2(mountPoint.c_str(), MNT_DETACH);
  ASSERT_TRUE(moved) << moved.error().description;
  EXPECT_EQ(moved->location, mountPoint + "/.Trash-" + std::to_string(::getuid()) + "/files/old.jpg");
  // The recorded path is relative to the drive's top folder, so it starts at photos and not at the
  // mount point.
  EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=photos/old.jpg\nDeletionDate=")) << info;
}

TEST(TrashRecord, PathIsAbsoluteInTheHomeTrashAndRelativeBelowATopDirectory) {
  const struct {
    const char* item;
    // Empty for the home Trash, whose records hold absolute paths; otherwise the top directory
    // that is cut from the item's path and joined on again when parsing.
    const char* top;
    const char* recorded;
  } cases[] = {
      {"/home/ann/a b", "", "/home/ann/a%20b"},
      {"/tmp/x/old.log", "/", "tmp/x/old.log"},
      {"/media/ann/Disk/photos/old.jpg", "/media/ann/Disk", "photos/old.jpg"},
      {"/d/bad\xFF\nname", "/d", "bad%FF%0Aname"},
  };
  const WallTime when{std::chrono::seconds(1797413400)};
  for (const auto& c : cases) {
    const std::string text = trashInfoText(c.item, c.top, when);
    // Stops before the date's value, which depends on the time zone of the process.
    EXPECT_TRUE(text.starts_with(std::string("[Trash Info]\nPath=") + c.recorded + "\nDeletionDate=")) << text;
    auto parsed = parseTrashInfo(text, c.top);
    ASSERT_TRUE(parsed) << c.item;
    EXPECT_EQ(parsed->originalPath, c.item);
  }
  EXPECT_FALSE(parseTrashInfo("", "/"));
  EXPECT_FALSE(parseTrashInfo("[Trash Info]\nPath=%G1\n", "/"));
  EXPECT_FALSE(parseTrashInfo("[Other]\nPath=/x\n", "/"));
}

TEST(TrashRecord, ARecordThatNamesNoPlaceIsNotARecord) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    // The path expected from the record, or none if it must be refused. The first Path in the
    // Trash Info section counts, and one in another section is passed over, so /etc is not taken.
    std::optional<std::string> place;
  } cases[] = {
      {"[Trash Info]\r\nPath=/home/ann/a%20b\r\nDeletionDate=2026-12-17T01:22:09\r\n", "/home/ann/a b"},
      {"[Trash Info]\nPath=/home/ann/first\nPath=/home/ann/second\n", "/home/ann/first"},
      {"[Other]\nPath=/etc\n[Trash Info]\nPath=/home/ann/x\n", "/home/ann/x"},
      {"[Trash Info]\nPath=/home/ann/a%00b\n", std::nullopt},
      {"[Trash Info]\nPath=/home/ann/a\0b\n"s, std::nullopt},
      {"[Trash Info]\r\nPath=Projects/old%32\x17TraR\0 Info]\n[Trash Info]bui~d\r\nPath=\r\n"s, std::nullopt},
      {"[Trash Info]\nPath=\n", std::nullopt},
      {"[Trash Info]\nDeletionDate=2026-12-17T01:22:09\n", std::nullopt},
  };
  for (const auto& c : cases) {
    // A top directory is given, yet the absolute paths in the table must come back without it in
    // front.
    auto parsed = parseTrashInfo(c.text, "/media/ann/Stick");
    EXPECT_EQ(parsed ? std::optional(parsed->originalPath) : std::nullopt, c.place) << c.text;
  }
}

// The info files of the home trash, by name.
std::set<std::string> infoNames() {
  std::set<std::string> names;
  std::error_code none;
  for (auto& entry : std::filesystem::directory_iterator(trashFolder() + "/info", none))
    names.insert(entry.path().filename().string());
  return names;
}

TEST_F(TrashTest, AKillAtTheLastMomentLeavesAWholeRecordThatTheNextRunRemoves) {
  std::string file = tree.file("killed.txt", "x");
  // Names the same original path as our own record, so recovery cannot tell the two apart by Path
  // alone.
  std::string foreign = trashFolder() + "/info/someone-else.trashinfo";
  ASSERT_TRUE(createFolders(trashFolder() + "/info"));
  ASSERT_TRUE(writeAtomically(foreign, "[Trash Info]\nPath=" + tree.path("killed.txt") + "\nDeletionDate=2026-01-01T00:00:00\n"));

  // A run killed right before the rename: its record is in place, complete, and marked as ours.
  ASSERT_FALSE(test::runInChildren(1, [&](int) {
    // SIGKILL cannot be caught, so no cleanup runs in the child. The helper then reports failure,
    // which is what the surrounding assertion expects.
    trash.setLastMomentHook([](const std::string&) { ::raise(SIGKILL); });
    trash.moveToTrash(file, identityOf(file));
    return 0;
  }));
  EXPECT_TRUE(existence(file).exists);
  ASSERT_TRUE(infoNames().contains("killed.txt.trashinfo"));
  for (const std::string& name : infoNames()) {
    // Other names in the folder, such as the mark of a pending move, are not records and are not
    // parsed.
    if (!name.ends_with(".trashinfo")) continue;
    EXPECT_TRUE(parseTrashInfo(readWholeFile(trashFolder() + "/info/" + name).value(), "")) << name;
  }

  auto found = trash.recoverInterruptedMoves({file});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].original, file);
  // The item did not reach the Trash, so it is reported without a location.
  EXPECT_FALSE(found[0].location);
  EXPECT_EQ(infoNames(), std::set<std::string>{"someone-else.trashinfo"}) << "only our own record goes";
  EXPECT_TRUE(trash.recoverInterruptedMoves({file}).empty());
}

TEST_F(TrashTest, AMoveLeftOpenAfterTheRenameIsFoundWhereItArrived) {
  std::string file = tree.file("arrived.txt", "x");
  auto moved = trash.moveToTrash(file, identityOf(file));
  ASSERT_TRUE(moved);
  // Stands for a caller that stopped before noting the result: the rename is done, so recovery
  // must report where the item went and keep its record.
  auto found = trash.recoverInterruptedMoves({file});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].original, file);
  EXPECT_EQ(found[0].location, moved->location);
  EXPECT_TRUE(infoNames().contains("arrived.txt.trashinfo"));
  for (const std::string& name : infoNames()) EXPECT_FALSE(isPendingInfoName(name)) << name;
}

TEST_F(TrashTest, PutBackRestoresTheItemWithoutReplacingAnythingThere) {
  std::string file = tree.file("back.txt", "mine");
  auto moved = trash.moveToTrash(file, identityOf(file));
  ASSERT_TRUE(moved);
  ASSERT_TRUE(trash.putBack(moved.value()));
  EXPECT_EQ(readWholeFile(file).value(), "mine");
  EXPECT_FALSE(infoNames().contains("back.txt.trashinfo"));

  auto again = trash.moveToTrash(file, identityOf(file));
  ASSERT_TRUE(again);
  // Something new now occupies the original place. Putting back must fail with EEXIST, leaving
  // both files and the info file as they were, since the trashed item still needs its record.
  tree.file("back.txt", "newcomer");
  auto refused = trash.putBack(again.value());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, EEXIST);
  EXPECT_EQ(readWholeFile(file).value(), "newcomer");
  EXPECT_EQ(readWholeFile(again->location).value(), "mine");
  EXPECT_TRUE(infoNames().contains("back.txt.trashinfo"));
}

TEST_F(TrashTest, TheHomeTrashFollowsWhereTheDataFolderReallyIs) {
  // $XDG_DATA_HOME is fixed for this process, so the check runs in a child with its own.
  std::string other = tree.folder("elsewhere");
  // The item and the data folder share this separate file system, so the item belongs in the home
  // Trash there, although the variable names a link on another one.
  if (::mount("orvane-test", other.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "cannot mount a file system here";
  std::string file = other + "/item.txt";
  ASSERT_TRUE(writeAtomically(file, "x"));
  std::string data = other + "/data";
  ASSERT_TRUE(createFolders(data));
  std::string link = tree.path("data-link");
  ASSERT_EQ(::symlink(data.c_str(), link.c_str()), 0);
  bool moved = test::runInChildren(1, [&](int) {
    ::setenv("XDG_DATA_HOME", link.c_str(), 1);
    // Built after the variable is set, inside the child, so that it works with the child's data
    // folder.
    FreedesktopTrash childTrash;
    auto result = childTrash.moveToTrash(file, identityOf(file));
    // Named by its real path, which a put back reaches without following a link.
    return result && result->location == data + "/Trash/files/item.txt" ? 0 : 1;
  });
  bool inHomeTrash = existence(data + "/Trash/files/item.txt").exists;
  ::umount2(other.c_str(), MNT_DETACH);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(inHomeTrash);
}

}  // namespace
}  // namespace orvane
