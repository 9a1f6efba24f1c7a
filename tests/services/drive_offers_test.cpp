/*
 * Checks how the stored text of dismissed paths, the granted paths and the attached drives
 * together decide which drives are offered. dismissedDrives turns the text into a set,
 * missingDrives filters the attached drives against it, and withDismissed writes the result back
 * as text for the next round. The granted paths are shared by the whole process, so tests that
 * need none granted empty them first.
 */
#include "services/drive_offers.h"

#include <gtest/gtest.h>

#include "core/granted_paths.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

// The name is what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole path
// is the name.
Drive drive(const std::string& path) { return Drive{path.substr(path.rfind('/') + 1), path, {1, 10}, false}; }

TEST(DriveOffersTest, StoredListsSplitOnLineFeedsAndDropEmptyPieces) {
  struct Case {
    std::string stored;
    std::set<std::string> dismissed;
  } cases[] = {
      {"", {}},
      {"/media/a", {"/media/a"}},
      {"/media/a\n\n/media/b\n", {"/media/a", "/media/b"}},
      {"\n/media/a\n/media/a", {"/media/a"}},
      {std::string("/media/\xff\x01", 9), {std::string("/media/\xff\x01", 9)}},
  };
  for (const auto& c : cases) EXPECT_EQ(dismissedDrives(c.stored), c.dismissed) << c.stored;
}

TEST(DriveOffersTest, OffersAttachedDrivesThatAreNeitherGrantedNorDismissed) {
  test::GrantedTree granted("offers");
  const std::string grantedDrive = granted.tree.folder("Granted");
  const Drive computer{"This Computer", "/home/ann", {1, 10}, true};
  const std::vector<Drive> drives{computer, drive("/media/ann/Backup"), drive(grantedDrive), drive("/media/ann/Old")};
  const auto missing = missingDrives(drives, {"/media/ann/Old"});
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].url, "/media/ann/Backup");
}

TEST(DriveOffersTest, NotNowKeepsTheStoredOrderAndStaysDismissedAcrossARemount) {
  GrantedPaths::shared().replace({});
  std::string stored = "/media/ann/Old\n\n";
  const std::vector<Drive> attached{drive("/media/ann/Backup"), drive("/media/ann/Stick")};
  stored = withDismissed(stored, missingDrives(attached, dismissedDrives(stored)));
  EXPECT_EQ(stored, "/media/ann/Old\n/media/ann/Backup\n/media/ann/Stick");
  // Unmounted and mounted again at the same place: still dismissed. Another place is new.
  EXPECT_TRUE(missingDrives({drive("/media/ann/Backup")}, dismissedDrives(stored)).empty());
  // Backup1 begins with a dismissed path and is still new: whole paths are compared, not prefixes.
  EXPECT_EQ(missingDrives({drive("/media/ann/Backup1")}, dismissedDrives(stored)).size(), 1u);
}

TEST(DriveOffersTest, ADrivePathWithALineFeedIsNeverWrittenAndStaysOffered) {
  GrantedPaths::shared().replace({});
  const Drive odd = drive("/media/ann/Two\nLines");
  const std::string stored = withDismissed("", {odd, drive("/media/ann/Backup")});
  // A line feed separates stored paths, so this one would be read back as "/media/ann/Two" and
  // "Lines", neither of which is the drive.
  EXPECT_EQ(stored, "/media/ann/Backup");
  EXPECT_EQ(missingDrives({odd}, dismissedDrives(stored)).size(), 1u);
}

}  // namespace
}  // namespace orvane
