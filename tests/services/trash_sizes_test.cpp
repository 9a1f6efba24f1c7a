/*
 * Fills a real Trash in the test's home folder and checks both the sizes found and when an earlier
 * size may be used again. measureTrash measures afresh on each call and gives TrashSize{} when the
 * size is unknown. TrashSizes keeps a measurement and repeats it while the Trash folders look
 * unchanged, until forget() is called. To see which of the two happened, the tests pass in a
 * counting walk and a clock they can set. The last test checks the rules for keeping directly,
 * with made-up folder stamps.
 */
#include "services/trash_sizes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "core/clock.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "services/trash_size_cache.h"
#include "support/permissions_apply.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Gives the space the file takes on disk, not its length, as the sizes under test do. The file
// must exist, because the result of statPath is used unchecked.
std::int64_t allocatedOf(const std::string& path) { return statPath(path)->allocated; }

// Walks each Trash folder for real and counts the walks.
struct CountedWalk {
  // Shared, because the function from walk() is copied into TrashSizes while the test reads the
  // count here. Atomic, so that the walk may run on another thread.
  std::shared_ptr<std::atomic<int>> walks = std::make_shared<std::atomic<int>>(0);
  TrashFolderWalk walk() const {
    // Captures the shared counter and not this object, so the function stays valid even if it
    // outlives the CountedWalk.
    return [walks = walks](const std::string& folder, std::chrono::steady_clock::time_point deadline) {
      ++*walks;
      return walkTrashFolder(folder, deadline);
    };
  }
  int count() const { return *walks; }
};

// Until the file system's clock has passed the folder's change time, so that a change made
// now gives it a new one (a change within the same tick keeps the old one).
void waitPastChangeTime(const std::string& folder) {
  const FileTime changed = statPath(folder)->changed;
  for (;;) {
    // The coarse clock advances in ticks, as file change times do. The precise clock runs ahead of
    // it and would end the wait too early. Being equal is not enough either, since a change made
    // then would get the same time again.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > changed.seconds || (now.tv_sec == changed.seconds && now.tv_nsec > changed.nanos)) return;
    std::this_thread::sleep_for(1ms);
  }
}

// Splits the time since the epoch into whole seconds and the rest: 1.5 seconds is 1,500,000,000
// nanoseconds and becomes {1, 500000000}.
FileTime fileTime(WallTime time) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  return FileTime{nanos / 1'000'000'000, nanos % 1'000'000'000};
}

// These tests share one home Trash, so each has to leave it gone for the next. TearDown also runs
// after a failed check, and remove_all accepts a folder that is not there.
class TrashSizesTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(homeTrashFolder()); }
  // Creates the missing parent folders too, so the first call in a test is what brings the Trash
  // into being.
  std::string put(const std::string& relative, std::size_t bytes) {
    const std::string path = appendComponent(homeTrashFolder(), relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(writeAtomically(path, std::string(bytes, 'x')));
    return path;
  }
  // Worked out anew at each call, and far enough off for these small trees to be walked whole.
  static auto later() { return std::chrono::steady_clock::now() + std::chrono::minutes(1); }
};

TEST_F(TrashSizesTest, AHomeTrashThatIsNotThereHoldsNothing) {
  // A missing home Trash is a known zero, not the unknown TrashSize{} expected in the next test.
  EXPECT_EQ(measureTrash(homeFolder(), later()), (TrashSize{0, false, {}}));
}

TEST_F(TrashSizesTest, ADriveWhoseFolderIsGoneIsUnknownNotTheTrashAboveIt) {
  // The home Trash must hold something: were the missing folder answered from the home folder
  // above it, the result would then differ from unknown.
  put("files/a.bin", 4'000);
  const std::string gone = appendComponent(homeFolder(), "media/Backup");
  EXPECT_EQ(measureTrash(gone, later()), TrashSize{});
  const std::string file = put("files/b.bin", 10);
  EXPECT_EQ(measureTrash(file, later()), TrashSize{}) << "a drive is a folder";
}

TEST_F(TrashSizesTest, CountsFilesAndInfoOfTheHomeTrashAndNothingElseInIt) {
  const std::string a = put("files/old project/a.bin", 40'000);
  const std::string b = put("files/b.bin", 9'000);
  const std::string info = put("info/b.bin.trashinfo", 100);
  put("expunged/gone.bin", 70'000);  // not part of what the Trash shows
  const TrashSize size = measureTrash(homeFolder(), later());
  // The sum leaves out the 70,000 bytes under expunged/.
  EXPECT_EQ(size.bytes, allocatedOf(a) + allocatedOf(b) + allocatedOf(info));
  EXPECT_FALSE(size.atLeast);
  EXPECT_EQ(size.folder, homeTrashFolder()) << "the folder the drive's Trash line opens";

  TrashSizes bounded(std::chrono::milliseconds(2000));
  EXPECT_EQ(bounded(homeFolder()), size);
  std::vector<Drive> drives{Drive{"This Computer", homeFolder(), {1, 2}, true}};
  // Asks the same object for the drive's folder and stores the answer in the drive, so it must
  // match the direct call above.
  addTrashSizes(drives, bounded);
  EXPECT_EQ(drives[0].trash, size);
}

TEST_F(TrashSizesTest, ADeadlineBeforeAnythingWasCountedSaysNothing) {
  put("files/a.bin", 4'000);
  // The deadline has passed by the time the walk starts. The answer is unknown, not a lower bound
  // of zero.
  EXPECT_EQ(measureTrash(homeFolder(), std::chrono::steady_clock::now()), TrashSize{});
}

TEST_F(TrashSizesTest, AFilesFolderThatIsALinkOrUnreadableIsUnknown) {
  put("info/a.trashinfo", 10);
  std::filesystem::create_directories(appendComponent(homeFolder(), "elsewhere"));
  // The link leads to a folder that exists, so it is turned down for being a link and not for
  // leading nowhere. The readable info/ does not rescue the total.
  std::filesystem::create_directory_symlink(appendComponent(homeFolder(), "elsewhere"),
                                            appendComponent(homeTrashFolder(), "files"));
  EXPECT_EQ(measureTrash(homeFolder(), later()), TrashSize{});
  // This removes just the link; its target lies outside the Trash, where TearDown would not clean
  // it up.
  std::filesystem::remove(appendComponent(homeTrashFolder(), "files"));
  std::filesystem::remove_all(appendComponent(homeFolder(), "elsewhere"));

  const std::string files = std::string(parentPath(put("files/a", 10)));
  ::chmod(files.c_str(), 0);
  // Declared outside the block so that the mode can be put back before the check. TearDown has to
  // list the folder to delete it.
  TrashSize unreadable;
  {
    test::PermissionsApply permissions;  // root reads everything
    unreadable = measureTrash(homeFolder(), later());
  }
  ::chmod(files.c_str(), 0700);
  EXPECT_EQ(unreadable, TrashSize{});
}

// Each of these makes the drive's Trash measured again; nothing else does.
TEST_F(TrashSizesTest, AnUnchangedTrashIsAnsweredWithoutAWalkAndAChangedOneIsWalkedAgain) {
  // Every change time long settled by this clock (the real one is in the test below).
  const SettableClock hourLater(std::chrono::system_clock::now() + 1h);
  const struct {
    const char* name;
    std::function<void(TrashSizes&)> change;
  } cases[] = {
      {"an entry added to files/", [this](TrashSizes&) { put("files/new.bin", 5'000); }},
      {"an entry added to info/", [this](TrashSizes&) { put("info/new.bin.trashinfo", 100); }},
      {"an entry taken out of files/",
       [](TrashSizes&) { std::filesystem::remove(appendComponent(homeTrashFolder(), "files/a.bin")); }},
      {"told to forget", [](TrashSizes& sizes) { sizes.forget(); }},
  };
  for (const auto& each : cases) {
    // Every case starts from a new Trash, so that one case's change cannot affect the next.
    std::filesystem::remove_all(homeTrashFolder());
    put("files/a.bin", 4'000);
    put("info/a.bin.trashinfo", 100);
    const CountedWalk counted;
    TrashSizes sizes(10s, hourLater, counted.walk());
    const TrashSize first = sizes(homeFolder());
    // measureTrash does its own walking, not through the counter, so these comparisons leave the
    // counts alone.
    EXPECT_EQ(first, measureTrash(homeFolder(), later())) << each.name;
    EXPECT_EQ(counted.count(), 2) << each.name << ": files/ and info/";
    EXPECT_EQ(sizes(homeFolder()), first) << each.name;
    EXPECT_EQ(counted.count(), 2) << each.name << ": unchanged, so not walked";

    // Without this wait the change could fall in the same tick as the folder's last one. The
    // change time would stay as it was and the old size would be given.
    for (const char* part : {"files", "info"}) waitPastChangeTime(appendComponent(homeTrashFolder(), part));
    each.change(sizes);
    EXPECT_EQ(sizes(homeFolder()), measureTrash(homeFolder(), later())) << each.name;
    // Two walks from the first measurement and two from this one. After forget() the size is the
    // same as before, so the count is the only sign of a new walk.
    EXPECT_EQ(counted.count(), 4) << each.name;
    sizes(homeFolder());
    EXPECT_EQ(counted.count(), 4) << each.name << ": kept again";
  }
}

TEST_F(TrashSizesTest, ATrashChangedMomentsAgoOrForgottenDuringTheWalkIsMeasuredAgain) {
  put("files/a.bin", 4'000);
  put("info/a.bin.trashinfo", 100);
  {
    // Its folders' change times are still within a tick of the file system's clock of now.
    const CountedWalk counted;
    // With the real clock the folders changed too recently to be relied on: a further change could
    // still get the same time. Both calls therefore walk both folders, which makes four.
    TrashSizes sizes(10s, systemClock(), counted.walk());
    sizes(homeFolder());
    sizes(homeFolder());
    EXPECT_EQ(counted.count(), 4);
  }
  // A cleanup that finishes while the drives are read: what that read found is not kept.
  const SettableClock hourLater(std::chrono::system_clock::now() + 1h);
  const CountedWalk counted;
  // Null at first because the function is made before `sizes` exists; it is set once there is an
  // object to point to.
  TrashSizes* forgetting = nullptr;
  TrashSizes sizes(10s, hourLater,
                   [&forgetting, walk = counted.walk()](const std::string& folder,
                                                        std::chrono::steady_clock::time_point deadline) {
                     const SizeWalkOutcome outcome = walk(folder, deadline);
                     // The forget comes after the folder was walked but before the measurement is
                     // finished. The exchange clears the pointer, so it happens in the first walk
                     // only and the second measurement runs undisturbed.
                     if (TrashSizes* self = std::exchange(forgetting, nullptr)) self->forget();
                     return outcome;
                   });
  forgetting = &sizes;
  sizes(homeFolder());
  sizes(homeFolder());
  // Two walks whose result was dropped, then two whose result is kept.
  EXPECT_EQ(counted.count(), 4);
  sizes(homeFolder());
  EXPECT_EQ(counted.count(), 4) << "the measurement after it is kept";
}

TEST(TrashSizeCache, KeepsOnlyWhatALaterReadWouldAlsoFind) {
  const WallTime asked = std::chrono::system_clock::now();
  // A stamp of three folders, two changed at the given time and info/ missing. The missing one has
  // no change time and must not stop a size from being kept.
  const auto stampChanged = [](WallTime changed) {
    return TrashStamp{1, 2,
                      {{"/t", 0, EntryType::directory, 1, 3, fileTime(changed)},
                       {"/t/files", 0, EntryType::directory, 1, 4, fileTime(changed)},
                       {"/t/info", ENOENT, EntryType::unknown, 0, 0, {}}}};
  };
  const TrashSize whole{9'000, false, "/t"}, lowerBound{9'000, true, "/t"}, unknown{};
  const struct {
    const char* name;
    TrashStamp stamp;
    TrashSize size;
    bool deadlinePassed;
    bool kept;
  } cases[] = {
      {"measured whole, folders settled", stampChanged(asked - 1h), whole, false, true},
      {"measured whole after the deadline", stampChanged(asked - 1h), whole, true, true},
      {"unknown", stampChanged(asked - 1h), unknown, false, false},
      {"cut short by the entry limit", stampChanged(asked - 1h), lowerBound, false, true},
      {"cut short by the deadline", stampChanged(asked - 1h), lowerBound, true, false},
      {"a folder changed a second before", stampChanged(asked - 1s), whole, false, false},
      {"a folder changed after (the clock set back)", stampChanged(asked + 1h), whole, false, false},
  };
  // A whole size is good even if the deadline passed meanwhile. A lower bound from the entry limit
  // is kept because another walk would stop there too, but one from the deadline is not, as a
  // later walk might get further. A change one second old is too fresh, and one in the future
  // cannot be judged by this clock.
  for (const auto& each : cases) EXPECT_EQ(worthKeeping(each.stamp, each.size, asked, each.deadlinePassed), each.kept) << each.name;

  TrashSizeCache cache;
  const TrashStamp stamp = stampChanged(asked - 1h);
  // The generation passed along says when the measurement began; the cache checks it before
  // storing.
  cache.keep("/drive", stamp, whole, cache.generation());
  EXPECT_EQ(cache.find("/drive", stamp), whole);
  EXPECT_EQ(cache.find("/other", stamp), std::nullopt);
  TrashStamp replaced = stamp;
  replaced.folders[1].inode = 5;  // files/ another folder, with the same change time
  EXPECT_EQ(cache.find("/drive", replaced), std::nullopt);
  // Taken before the forget, as by a measurement already under way. The keep below passes this old
  // generation and so must store nothing.
  const auto before = cache.generation();
  cache.forget();
  EXPECT_EQ(cache.find("/drive", stamp), std::nullopt);
  cache.keep("/drive", stamp, whole, before);
  EXPECT_EQ(cache.find("/drive", stamp), std::nullopt) << "measured before the forget";
}

}  // namespace
}  // namespace orvane
