#include "services/trash_sizes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "support/permissions_apply.h"

namespace orvane {
namespace {

std::int64_t allocatedOf(const std::string& path) { return statPath(path)->allocated; }

class TrashSizesTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(homeTrashFolder()); }
  std::string put(const std::string& relative, std::size_t bytes) {
    const std::string path = appendComponent(homeTrashFolder(), relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(writeAtomically(path, std::string(bytes, 'x')));
    return path;
  }
  static auto later() { return std::chrono::steady_clock::now() + std::chrono::minutes(1); }
};

TEST_F(TrashSizesTest, AHomeTrashThatIsNotThereHoldsNothing) {
  EXPECT_EQ(measureTrash(homeFolder(), later()), (TrashSize{0, false, {}}));
}

TEST_F(TrashSizesTest, ADriveWhoseFolderIsGoneIsUnknownNotTheTrashAboveIt) {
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
  EXPECT_EQ(size.bytes, allocatedOf(a) + allocatedOf(b) + allocatedOf(info));
  EXPECT_FALSE(size.atLeast);
  EXPECT_EQ(size.folder, homeTrashFolder()) << "the folder the drive's Trash line opens";

  TrashSizes bounded(std::chrono::milliseconds(2000));
  EXPECT_EQ(bounded(homeFolder()), size);
  std::vector<Drive> drives{Drive{"This Computer", homeFolder(), {1, 2}, true}};
  addTrashSizes(drives, bounded);
  EXPECT_EQ(drives[0].trash, size);
}

TEST_F(TrashSizesTest, ADeadlineBeforeAnythingWasCountedSaysNothing) {
  put("files/a.bin", 4'000);
  EXPECT_EQ(measureTrash(homeFolder(), std::chrono::steady_clock::now()), TrashSize{});
}

TEST_F(TrashSizesTest, AFilesFolderThatIsALinkOrUnreadableIsUnknown) {
  put("info/a.trashinfo", 10);
  std::filesystem::create_directories(appendComponent(homeFolder(), "elsewhere"));
  std::filesystem::create_directory_symlink(appendComponent(homeFolder(), "elsewhere"),
                                            appendComponent(homeTrashFolder(), "files"));
  EXPECT_EQ(measureTrash(homeFolder(), later()), TrashSize{});
  std::filesystem::remove(appendComponent(homeTrashFolder(), "files"));
  std::filesystem::remove_all(appendComponent(homeFolder(), "elsewhere"));

  const std::string files = std::string(parentPath(put("files/a", 10)));
  ::chmod(files.c_str(), 0);
  TrashSize unreadable;
  {
    test::PermissionsApply permissions;  // root reads everything
    unreadable = measureTrash(homeFolder(), later());
  }
  ::chmod(files.c_str(), 0700);
  EXPECT_EQ(unreadable, TrashSize{});
}

}  // namespace
}  // namespace orvane
