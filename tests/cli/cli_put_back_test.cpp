// moved and restore: items moved by a clean come back exactly, or are refused with nothing moved.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <filesystem>

#include "cleanup/action_log.h"
#include "cleanup/action_log_reader.h"
#include "cleanup/moved_identity.h"
#include "cleanup/put_back.h"
#include "cli/cli_run.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "core/shown_path.h"
#include "platform/freedesktop_trash.h"
#include "platform/trash_record.h"
#include "safety/protection.h"
#include "support/bind_mount.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::cli;
using test::cliAnHourAhead;
using test::jsonOf;
using test::text;

// The home trash keeps an item and its record apart under one shared name: "item" is files/item
// and info/item.trashinfo.
std::string inTrash(std::string_view name) { return trashFolder() + "/files/" + std::string(name); }
std::string infoOf(std::string_view name) { return trashFolder() + "/info/" + std::string(name) + ".trashinfo"; }

// Uses lstat, so a symbolic link is described itself and not what it points to.
struct stat statOf(const std::string& path) {
  struct stat s{};
  ::lstat(path.c_str(), &s);
  return s;
}

// As a file manager or trash-put does it: the item renamed into files/NAME of the home trash,
// its info file naming where it came from.
void anotherToolTrashes(const std::string& item, std::string_view name) {
  // A failed ASSERT returns from this helper only, so the calling test carries on and its own
  // checks must notice the missing state.
  ASSERT_TRUE(createFolders(trashFolder() + "/files") && createFolders(trashFolder() + "/info"));
  // The rename has to come first in the Trash's files folder with its original name still known,
  // since the info text below is built from that path.
  ASSERT_EQ(::rename(item.c_str(), inTrash(name).c_str()), 0) << item;
  ASSERT_TRUE(writeAtomically(infoOf(name), trashInfoText(item, "", std::chrono::system_clock::now())));
}

// Emptying the Trash of one entry: the entry and its record go.
void emptied(std::string_view name) {
  std::filesystem::remove_all(inTrash(name));
  std::filesystem::remove(infoOf(name));
}

// A TRASHED record as a clean writes it, for a Trash entry and an original of the test's choosing.
void recordMove(const std::string& original, const std::string& location, bool withIdentity = true) {
  // The identity is read from the entry as it lies in the Trash now, so the entry must exist
  // before this is called with an identity. Without one, the record carries an empty text.
  const std::string identity = withIdentity ? identityText(identityOf(statPath(location).value())) : "";
  // ActionLog::write gives back something only on failure, hence ASSERT_FALSE. The cleanup record
  // goes first so that the move after it belongs to a cleanup that restore --last can find.
  ASSERT_FALSE(ActionLog::write(actions::cleanup, -1, std::nullopt, ""));
  ASSERT_FALSE(ActionLog::write(actions::trashed, 4, original, "Trash destination: " + location, systemClock(), identity));
}

// Gives a marker instead of calling value() on a failed read, so a missing file shows up as an
// ordinary mismatch in the test's output.
std::string contentOf(const std::string& path) {
  auto content = readWholeFile(path);
  return content ? content.value() : "(unreadable)";
}

std::string lastAction() {
  auto last = lastLogRecords(1);
  return last && !last->empty() ? last->front().action : "(none)";
}

class CliPutBack : public ::testing::Test {
 protected:
  // Options for the whole program stand before the command: {"restore", P} becomes --grant ROOT
  // restore P. A test that needs a second grant puts it first in its own list, and it still lands
  // ahead of the command.
  std::vector<std::string> granted(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--grant", tree.root()});
    return arguments;
  }
  // Each call is one cleanup. Which paths share a call therefore decides what restore --last takes
  // as the most recent one.
  void clean(const std::vector<std::string>& paths) {
    std::vector<std::string> line = granted({"clean", "--yes", "--manual"});
    line.insert(line.end(), paths.begin(), paths.end());
    auto run = cliAnHourAhead(line);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
  }

  test::FixtureTree tree{"work"};
};

TEST_F(CliPutBack, AMovedFolderComesBackWithItsBytesModesAndTimes) {
  // A name that is not UTF-8 and holds a line feed, inside and out.
  const std::string folder = tree.folder("odd\xff\nname");
  // The length is given because the content starts with a zero byte; without it the string would
  // end there and be empty.
  const std::string file = tree.file("odd\xff\nname/da\nta\xfe", std::string("\0\xfe\n", 3));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
  // The first entry is the access time and the second the modification time. The 123 nanoseconds
  // would be lost by anything that keeps whole seconds only.
  const timespec old[2] = {{1'600'000'000, 0}, {1'600'000'000, 123}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
  // The folder's time is set after the file was made inside it, because adding an entry changes a
  // folder's modification time.
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
  const struct stat fileBefore = statOf(file), folderBefore = statOf(folder);
  clean({folder});
  ASSERT_FALSE(existence(folder).exists);

  const std::string shown = cli({"moved"}).out;
  // The size is that of the one file inside, 3 bytes. Both paths go through shownPath because the
  // raw names hold a line feed and would break the line.
  EXPECT_NE(shown.find("3 bytes  " + shownPath(folder) + "  " + shownPath(inTrash(lastComponent(folder)))),
            std::string::npos)
      << shown;

  // Declining is a normal outcome with status 0. It must also leave the Trash entry usable, since
  // the next restore takes the same item.
  auto declined = cli(granted({"restore", folder}), "no\n");
  EXPECT_EQ(declined.status, 0) << declined.err;
  EXPECT_TRUE(declined.out.ends_with("\nNothing was put back.\n")) << declined.out;
  EXPECT_FALSE(existence(folder).exists);

  auto restored = cli(granted({"restore", folder}), "yes\n");
  EXPECT_EQ(restored.status, 0) << restored.out << restored.err;
  EXPECT_TRUE(restored.out.ends_with("\nPut back 1 item.\n")) << restored.out;
  EXPECT_EQ(readWholeFile(file).value(), std::string("\0\xfe\n", 3));
  const struct stat fileAfter = statOf(file), folderAfter = statOf(folder);
  EXPECT_EQ(fileAfter.st_mode, fileBefore.st_mode);
  EXPECT_EQ(folderAfter.st_mode, folderBefore.st_mode);
  EXPECT_EQ(fileAfter.st_mtim.tv_sec, fileBefore.st_mtim.tv_sec);
  EXPECT_EQ(fileAfter.st_mtim.tv_nsec, fileBefore.st_mtim.tv_nsec);
  EXPECT_EQ(folderAfter.st_mtim.tv_nsec, folderBefore.st_mtim.tv_nsec);
  EXPECT_EQ(fileAfter.st_ino, fileBefore.st_ino) << "renamed back, never copied";

  // Putting an item back also removes its info file; one left behind would make other trash tools
  // list an item that is no longer there.
  EXPECT_FALSE(existence(infoOf(lastComponent(folder))).exists);
  auto last = lastLogRecords(1);
  ASSERT_TRUE(last && last->size() == 1u);
  EXPECT_EQ(last->front().action, "RESTORED");
  EXPECT_EQ(last->front().path, folder);
  EXPECT_EQ(last->front().bytes, 3);
  EXPECT_EQ(cli({"moved"}).out.find(shownPath(folder)), std::string::npos);

  // A cross-check with another tool where it is installed. It looks for "name", the part of the
  // folder's name after the line feed, which stays in one piece however the bytes before it are
  // shown.
  if (::access("/usr/bin/trash-list", X_OK) == 0) {
    auto listed = test::runProgram("/usr/bin/trash-list", {});
    EXPECT_EQ(listed.out.find("name"), std::string::npos) << listed.out;
  }
  // The gio listing needs a session bus and the gvfs daemon, so the command starts a private bus
  // and this step is passed over when either program is absent.
  if (::access("/usr/bin/dbus-run-session", X_OK) == 0 && ::access("/usr/libexec/gvfsd", X_OK) == 0) {
    auto listed = test::runProgram("/usr/bin/dbus-run-session", {"--", "gio", "trash", "--list"});
    EXPECT_EQ(listed.out.find("name"), std::string::npos) << listed.out;
  }
}

TEST_F(CliPutBack, RefusalsSayWhyAndMoveNothing) {
  struct Case {
    const char* name;
    // Runs after the clean and before the restore, so it changes the state that the restore finds.
    std::function<void(const std::string& original)> meddle;
    bool grant;
    // A plain function pointer, so the program's own sentence functions fit as they are and the
    // expected wording has a single source.
    std::string (*sentence)(std::string_view original);
  };
  // Asking for an emptied item by its path gets this sentence. Under --last the same situation is
  // reported with sentences::notInTrash instead, as the killed-move test below checks.
  auto notListed = [](std::string_view original) {
    return "\u201C" + std::string(lastComponent(original)) +
           "\u201D is not among the items Orvane moved that are still in the Trash. Nothing was moved.";
  };
  // Each case has its own folder holding just "item", which is why rmdir can succeed in
  // "parent-removed" once the item has been moved. The unary plus turns the captureless lambda
  // notListed into the function pointer the field needs.
  const Case cases[] = {
      {"occupied", [](const std::string& original) { ASSERT_TRUE(writeAtomically(original, "new")); }, true,
       sentences::placeTaken},
      {"parent-removed", [](const std::string& original) { ASSERT_EQ(::rmdir(std::string(parentPath(original)).c_str()), 0); },
       true, sentences::folderGone},
      {"grant-revoked", [](const std::string&) {}, false, sentences::grantMissing},
      {"emptied",
       [](const std::string& original) {
         // As emptying the Trash does: both the entry and its record go.
         std::filesystem::remove(inTrash(lastComponent(original)));
         std::filesystem::remove(infoOf(lastComponent(original)));
       },
       true, +notListed},
      {"record-edited",
       [&](const std::string& original) {
         // The info file now names another origin than the log does. The restore must follow
         // neither: the item stays in the Trash, and "elsewhere" is checked below not to appear.
         ASSERT_TRUE(writeAtomically(infoOf(lastComponent(original)),
                                     "[Trash Info]\nPath=" + tree.path("elsewhere") + "\nDeletionDate=2026-01-01T00:00:00\n"));
       },
       true, sentences::recordChanged},
  };
  for (const Case& c : cases) {
    const std::string original = tree.file(std::string(c.name) + "/item", "kept");
    clean({original});
    c.meddle(original);
    // True only for "occupied", where a new file stands at the original path. There the content is
    // checked as well, since existence alone would not show an overwrite.
    const bool wasTaken = existence(original).exists;
    auto run = c.grant ? cli(granted({"restore", "--yes", original})) : cli({"restore", "--yes", original});
    EXPECT_EQ(run.status, 1) << c.name;
    // The report has a heading, the path indented by two spaces and the reason by four; matching
    // them together ties the reason to this path.
    EXPECT_NE(run.out.find("Not put back:\n  " + original + "\n    " + c.sentence(original)), std::string::npos)
        << c.name << "\n" << run.out << run.err;
    EXPECT_EQ(existence(original).exists, wasTaken) << c.name;
    if (wasTaken) {
      EXPECT_EQ(readWholeFile(original).value(), "new") << c.name;
    }
    // In "emptied" the test itself removed the entry, so there is nothing left to find.
    if (std::string(c.name) != "emptied") {
      EXPECT_TRUE(existence(inTrash("item")).exists) << c.name;
    }
    EXPECT_FALSE(existence(tree.path("elsewhere")).exists) << c.name;
    // Frees the name for the next case: each item is called "item", and the checks look for it
    // under exactly that name in the Trash.
    std::filesystem::remove_all(trashFolder());
  }
}

TEST_F(CliPutBack, LastPutsBackWhatTheMostRecentCleanupMoved) {
  const std::string earlier = tree.file("earlier.log", "1");
  const std::string a = tree.file("a.log", "22"), b = tree.file("b/c.log", "333");
  clean({earlier});
  // The second path is the folder b and not the file in it, so this cleanup moves two items and
  // the restored list below has two entries, with c.log coming back inside its folder.
  clean({a, tree.path("b")});

  auto json = jsonOf(cli(granted({"--json", "restore", "--last", "--yes"})));
  EXPECT_TRUE(json["confirmed"].toBool());
  EXPECT_EQ(json["restored"].toArray().size(), 2);
  EXPECT_TRUE(json["refused"].toArray().isEmpty());
  EXPECT_EQ(readWholeFile(a).value(), "22");
  EXPECT_EQ(readWholeFile(b).value(), "333");
  EXPECT_FALSE(existence(earlier).exists) << "an earlier cleanup's move stays";
  EXPECT_TRUE(existence(inTrash("earlier.log")).exists);

  // The most recent cleanup is still the second one, now with nothing left to restore. The program
  // must say so with status 0 and not fall back to the earlier cleanup.
  auto again = cli(granted({"restore", "--last", "--yes"}));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "The most recent cleanup moved nothing that is still in the Trash.\n");
  // Status 2 marks wrong usage: restore needs either paths or --last, and neither none nor both
  // will do.
  EXPECT_EQ(cli({"restore"}).status, 2);
  EXPECT_EQ(cli({"restore", "--last", a}).status, 2);
}

TEST_F(CliPutBack, ItemsInADrivesOwnTrashComeBack) {
  const std::string mountPoint = tree.folder("drive");
  // The small tmpfs stands in for a drive. Mounting needs privileges the test may not have, and
  // then it is skipped.
  if (::mount("orvane-test", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0)
    GTEST_SKIP() << "cannot mount a file system here";
  const std::string file = tree.file("drive/photos/old.jpg", "jpg");
  // A grant stops at a mount point, so the drive is granted as well as the folder holding it.
  auto cleaned = cliAnHourAhead(granted({"--grant", mountPoint, "clean", "--yes", "--manual", file}));
  // The outcome is collected into variables while the drive is mounted, because its files vanish
  // with the unmount. No check that could leave the function early stands before the unmount, so a
  // failure does not leave the mount behind.
  const bool moved = existence(mountPoint + "/.Trash-" + std::to_string(::getuid()) + "/files/old.jpg").exists;
  auto run = cli(granted({"--grant", mountPoint, "restore", "--yes", file}));
  auto read = readWholeFile(file);
  const std::string back = read ? read.value() : "";
  ::umount2(mountPoint.c_str(), MNT_DETACH);
  EXPECT_EQ(cleaned.status, 0) << cleaned.out << cleaned.err;
  EXPECT_TRUE(moved);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(back, "jpg");
}


TEST_F(CliPutBack, ATrashEntryThatIsNotTheItemMovedIsRefused) {
  struct Case {
    const char* name;
    std::function<void(const std::string& original)> meddle;
    std::string (*sentence)(std::string_view original);
  };
  // The first four cases leave a readable record beside an entry that is no longer the item as
  // moved. The last three keep the entry and spoil its info file with something a careless read
  // would hang on or never finish.
  const Case cases[] = {
      {"reused-after-emptying",
       [](const std::string& original) {
         emptied("item");
         // The new file has the same original path and the same Trash name as the item moved, so
         // comparing paths would accept it; only the identity tells them apart.
         ASSERT_TRUE(writeAtomically(original, "someone else's"));
         anotherToolTrashes(original, "item");
       },
       sentences::notTheItemMoved},
      {"reused-from-another-place",
       [&](const std::string&) {
         emptied("item");
         // Here the Trash name is the same, but the info file names another origin.
         anotherToolTrashes(tree.file("elsewhere/item", "someone else's"), "item");
       },
       sentences::notTheItemMoved},
      {"reused-after-a-put-back-elsewhere",
       [&](const std::string& original) {
         // Put back by a file manager, then trashed again by it: the same file, not Orvane's move.
         ASSERT_EQ(::rename(inTrash("item").c_str(), original.c_str()), 0);
         std::filesystem::remove(infoOf("item"));
         anotherToolTrashes(original, "item");
       },
       sentences::notTheItemMoved},
      {"changed-in-the-trash", [](const std::string&) { ASSERT_EQ(::chmod(inTrash("item").c_str(), 0600), 0); },
       sentences::notTheItemMoved},
      {"info-a-fifo",
       [](const std::string&) {
         // Opening a FIFO for reading normally waits for a writer, so reading this record without
         // a check of its type would hang.
         std::filesystem::remove(infoOf("item"));
         ASSERT_EQ(::mkfifo(infoOf("item").c_str(), 0600), 0);
       },
       sentences::recordUnreadable},
      {"info-a-link-to-dev-zero",
       [](const std::string&) {
         // The link leads to a device that never reaches its end, so a read of the whole file
         // would not finish.
         std::filesystem::remove(infoOf("item"));
         ASSERT_EQ(::symlink("/dev/zero", infoOf("item").c_str()), 0);
       },
       sentences::recordUnreadable},
      {"info-huge-and-sparse",
       [](const std::string&) { ASSERT_EQ(::truncate(infoOf("item").c_str(), 4LL << 30), 0); },
       sentences::recordUnreadable},
  };
  for (const Case& c : cases) {
    const std::string original = tree.file(std::string(c.name) + "/item", "kept");
    clean({original});
    c.meddle(original);
    // Taken after the meddling, so a different inode below could only come from the moved or
    // restore command.
    const auto entryBefore = statOf(inTrash("item"));

    // The expected sentence also decides the listing: the three items with an unreadable record
    // must still be listed, the four that are not the item moved must not.
    EXPECT_EQ(cli({"moved"}).out.find(shownPath(original)) != std::string::npos,
              c.sentence == sentences::recordUnreadable)
        << c.name << ": only the item moved is listed";
    auto run = cli(granted({"restore", "--yes", original}));
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.out.find("Not put back:\n  " + original + "\n    " + c.sentence(original)), std::string::npos)
        << c.name << "\n" << run.out << run.err;
    // The original path is empty before the restore in each case, because where a file was put
    // there it was trashed again. A file found here now was wrongly put back.
    EXPECT_FALSE(existence(original).exists) << c.name;
    EXPECT_EQ(statOf(inTrash("item")).st_ino, entryBefore.st_ino) << c.name;
    EXPECT_NE(lastAction(), "RESTORED") << c.name;
    std::filesystem::remove_all(trashFolder());
  }
}

TEST_F(CliPutBack, AForgedRecordNeverMovesAnythingIntoAProtectedPlaceOrOutOfAProject) {
  // A real Trash entry whose info file and record both name ~/.ssh: the place is protected.
  const std::string key = appendComponent(appendComponent(homeFolder(), ".ssh"), "payload");
  ASSERT_TRUE(createFolders(trashFolder() + "/files") && createFolders(trashFolder() + "/info"));
  // The .ssh folder is made to exist, and the home folder is granted below, so neither a missing
  // parent nor a missing grant can be the reason for the refusal.
  ASSERT_TRUE(createFolders(std::string(parentPath(key))));
  ASSERT_TRUE(writeAtomically(inTrash("payload"), "payload"));
  ASSERT_TRUE(writeAtomically(infoOf("payload"), trashInfoText(key, "", std::chrono::system_clock::now())));
  // The identity is taken from the real entry, so the forged record matches it and the protected
  // destination has to stop the move.
  recordMove(key, inTrash("payload"));
  auto run = cli(granted({"--grant", homeFolder(), "restore", "--last", "--yes"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(sentences::placeProtected(key, sentences::insideSensitiveFolder(".ssh"))), std::string::npos)
      << run.out << run.err;
  EXPECT_FALSE(existence(key).exists);

  // A project's own files/payload, with an info/ beside it: not a Trash folder the program uses.
  const std::string payload = tree.file("project/files/payload", "payload");
  const std::string target = tree.path("other/payload");
  // The destination's folder exists for the same reason as before: the refusal must come from
  // where the payload lies.
  tree.folder("other");
  tree.file("project/info/payload.trashinfo", trashInfoText(target, "", std::chrono::system_clock::now()));
  recordMove(target, payload);
  run = cli(granted({"restore", "--yes", target}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(sentences::notInOwnTrash(target)), std::string::npos) << run.out << run.err;
  EXPECT_TRUE(existence(payload).exists);
  EXPECT_FALSE(existence(target).exists);
}

TEST_F(CliPutBack, AMoveRecordedByAnEarlierVersionIsNotTakenOnTrust) {
  // Records written before identities were kept name only the place: nothing proves the entry
  // now under that name is the one moved, so the program leaves it to the file manager.
  const std::string original = tree.file("old/item", "kept");
  anotherToolTrashes(original, "item");
  recordMove(original, inTrash("item"), false);
  // The two commands differ on such a move: moved does not list it, while restore --last names it
  // as refused and ends with status 1.
  EXPECT_EQ(cli({"moved"}).out, std::string(sentences::nothingToPutBack) + "\n");
  auto run = cli(granted({"restore", "--last", "--yes"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(sentences::movedBeforeIdentities(original)), std::string::npos) << run.out;
  EXPECT_TRUE(existence(inTrash("item")).exists);
}

TEST_F(CliPutBack, ADataFolderReachedThroughALinkPutsBackWhatItMoved) {
  const std::string link = tree.link("data-link", dataHome());
  const std::string original = tree.file("linked/item", "kept");
  // The shell wrapper runs this line before the program starts. The single quotes keep spaces in
  // the path from splitting it.
  const std::string env = "export XDG_DATA_HOME='" + link + "'";
  auto cleaned = test::cliAnHourAheadAfter(env, granted({"clean", "--yes", "--manual", original}));
  ASSERT_EQ(cleaned.status, 0) << cleaned.out << cleaned.err;
  EXPECT_NE(test::cliAnHourAheadAfter(env, {"moved"}).out.find(shownPath(original)), std::string::npos);
  // Cleaning, listing and restoring all get the same variable, so each of them reaches the Trash
  // through the link and not by its real path.
  auto run = test::cliAnHourAheadAfter(env, granted({"restore", "--yes", original}));
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(contentOf(original), "kept");
}

TEST_F(CliPutBack, AMoveKilledBeforeItsRecordIsListedAndPutBack) {
  // The state a kill leaves after the rename and before the TRASHED record: the intent logged,
  // the item in the Trash with its record still marked as the program's own.
  const std::string kept = tree.file("killed/a", "a"), gone = tree.file("killed/b", "b");
  // This real clean writes the cleanup that --last refers to. Emptying its item afterwards leaves
  // one move that can no longer be undone beside the interrupted one.
  clean({gone});
  emptied("b");
  const std::string item = tree.file("killed/c", "c");
  ASSERT_FALSE(ActionLog::write(actions::moveIntent, 1, item, ""));
  const auto stat = statPath(item).value();
  // The device and inode just read go along with the path, which tells moveToTrash which file is
  // meant.
  ASSERT_TRUE(FreedesktopTrash().moveToTrash(item, {stat.device, stat.inode}));
  ASSERT_FALSE(existence(item).exists);

  EXPECT_NE(cli({"moved"}).out.find(shownPath(item)), std::string::npos);
  auto run = cli(granted({"restore", "--last", "--yes"}));
  // One item comes back and one is refused, so the status is 1 although something was restored.
  EXPECT_EQ(run.status, 1) << "the emptied item is named";
  EXPECT_NE(run.out.find("Put back 1 item."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Not put back:\n  " + gone + "\n    " + sentences::notInTrash(gone)), std::string::npos)
      << run.out;
  EXPECT_EQ(contentOf(item), "c");
  // This file was never part of a clean and must be left alone.
  EXPECT_EQ(contentOf(kept), "a");
}


TEST_F(CliPutBack, WhenTheLogCannotBeWrittenNothingComesBack) {
  // The log's lock file a folder: the log still reads, but no record can be added.
  const std::string original = tree.file("unlogged/item", "kept");
  clean({original});
  // A folder cannot be made over an existing file, so the lock file left by the clean has to go
  // first.
  ASSERT_EQ(::unlink(ActionLog::lockPath().c_str()), 0);
  ASSERT_TRUE(createFolders(ActionLog::lockPath()));
  auto run = cli(granted({"restore", "--yes", original}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Not put back:\n  " + original + "\n    Could not write the local action record: "),
            std::string::npos)
      << run.out << run.err;
  // The system's own reason stands between the two fixed parts of the sentence and is left
  // unchecked; only the beginning and the end are compared.
  EXPECT_TRUE(run.out.ends_with(" Nothing was moved.\n")) << run.out;
  EXPECT_FALSE(existence(original).exists);
  EXPECT_TRUE(existence(inTrash("item")).exists);
  // The newest record is still that of the clean: the failed attempt added neither an intent nor a
  // result.
  EXPECT_EQ(lastAction(), "TRASHED");

  // With the obstacle gone the same command succeeds, so the refusal did not use up the item or
  // its record.
  ASSERT_EQ(::rmdir(ActionLog::lockPath().c_str()), 0);
  EXPECT_EQ(cli(granted({"restore", "--yes", original})).status, 0);
  // The last two records come oldest first, so index 0 is the intent and index 1 the result.
  auto records = lastLogRecords(2).value();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].action, "RESTORE_INTENT") << "written before the item moved";
  EXPECT_EQ(records[1].action, "RESTORED");
  EXPECT_EQ(contentOf(original), "kept");
}

TEST_F(CliPutBack, ARecordThatCannotBeRemovedIsReportedNotPassedOver) {
  const std::string original = tree.file("stale/item", "kept");
  clean({original});
  const std::string info = trashFolder() + "/info";
  // The folder is mounted onto itself so that it can be made read-only on its own. The files
  // folder beside it stays writable: the item can be moved out, but its info file cannot be
  // deleted.
  test::BindMount bound(info, info);
  if (!bound.mounted() || ::mount(nullptr, info.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    GTEST_SKIP() << "cannot make the info folder read-only here";
  auto run = cli(granted({"restore", "--yes", original}));
  ::umount2(info.c_str(), MNT_DETACH);
  EXPECT_EQ(run.status, 1) << "not a clean success";
  // The item counts as put back, and the leftover record is reported right after the count; that
  // leftover alone turns the status into 1.
  EXPECT_NE(run.out.find("Put back 1 item.\n" + sentences::recordNotRemoved(original, "Read-only file system.")),
            std::string::npos)
      << run.out << run.err;
  EXPECT_EQ(contentOf(original), "kept");
}

}  // namespace
}  // namespace orvane
