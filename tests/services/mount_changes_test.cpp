/*
 * Compares pairs of mount tables with mountChanges and checks which differences count. Each table
 * is mountinfo text run through parseMountInfo, so nothing is really mounted. The result tells
 * whether the drives changed, which points were mounted and whether one that counts went away;
 * matter() sums that up. FakeVolumes supplies the one fact the text lacks, which devices are
 * removable.
 */
#include "services/mount_changes.h"

#include <gtest/gtest.h>

#include "support/fake_volumes.h"

namespace orvane {
namespace {

// A desktop with a USB stick's folder as a build location and a stored grant on a share.
const std::string kBase =
    "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
    "23 22 0:21 / /proc rw - proc proc rw\n"
    "30 22 0:30 / /run rw - tmpfs tmpfs rw\n";
// The two folders test both directions: a mount at /home/ann/Projects/cache lies inside the first,
// while one at /mnt/nas lies above the second and so decides what is found in it.
const std::vector<std::string> kFolders{"/home/ann/Projects", "/mnt/nas/photos"};

struct Case {
  const char* what;
  std::string added;  // mountinfo lines appended to the base table
  bool drives;
  // Mount points expected when the lines appear. When they go, a list that is not empty means the
  // unmounted flag is expected.
  std::vector<std::string> mounted;
};

TEST(MountChanges, OnlyDrivesAndMountsConcerningAWatchedFolderMatter) {
  const std::vector<Case> cases{
      {"a container's overlay",
       "60 22 0:61 / /var/lib/docker/overlay2/3f2a/merged rw - overlay overlay rw,lowerdir=/a,upperdir=/b\n",
       false, {}},
      {"a network namespace", "61 30 0:4 net:[4026532] /run/netns/ci rw - nsfs nsfs rw\n", false, {}},
      {"snap packages' loop mounts",
       "62 22 7:3 / /snap/firefox/3600 ro,nodev - squashfs /dev/loop3 ro\n"
       "63 22 7:4 / /snap/core22/1122 ro,nodev - squashfs /dev/loop4 ro\n",
       false, {}},
      {"a tmpfs", "64 22 0:70 / /tmp/build rw - tmpfs tmpfs rw,size=1g\n", false, {}},
      {"a small read-only disk image under /media", "65 22 7:5 / /media/ann/CD ro - iso9660 /dev/loop5 ro\n", false, {}},
      {"a USB stick", "66 22 8:17 / /media/ann/Stick rw,nosuid - exfat /dev/sdb1 rw\n", true, {"/media/ann/Stick"}},
      {"the share holding a stored grant", "67 22 0:80 / /mnt/nas rw - nfs4 nas:/export rw\n", false, {"/mnt/nas"}},
      {"a mount inside a build location", "68 22 0:81 / /home/ann/Projects/cache rw - tmpfs tmpfs rw\n", false,
       {"/home/ann/Projects/cache"}},
  };
  test::FakeVolumes host;
  const auto before = parseMountInfo(kBase);
  for (const auto& c : cases) {
    const auto after = parseMountInfo(kBase + c.added);
    // Each case is compared with the bare base table, so no case sees the lines of another.
    const auto mounting = mountChanges(host, before, after, kFolders);
    EXPECT_EQ(mounting.drives, c.drives) << c.what;
    EXPECT_EQ(mounting.mounted, c.mounted) << c.what;
    EXPECT_FALSE(mounting.unmounted) << c.what;
    EXPECT_EQ(mounting.matter(), c.drives || !c.mounted.empty()) << c.what;

    // The same two tables swapped, so the added lines now disappear. Going is told by a flag
    // alone, without the points.
    const auto unmounting = mountChanges(host, after, before, kFolders);
    EXPECT_EQ(unmounting.drives, c.drives) << c.what << " going";
    EXPECT_TRUE(unmounting.mounted.empty()) << c.what << " going";
    EXPECT_EQ(unmounting.unmounted, !c.mounted.empty()) << c.what << " going";
  }
}

TEST(MountChanges, ABindMountOfAnAttachedDriveAddsNoDriveButAnotherDriveAtTheSamePlaceDoes) {
  test::FakeVolumes host;
  const std::string stick = kBase + "66 22 8:17 / /media/ann/Stick rw - exfat /dev/sdb1 rw\n";
  const auto before = parseMountInfo(stick);

  // The second line has the stick's device number, 8:17, with /music as its root. With no watched
  // folders passed, only a new drive could make it matter.
  const auto bound = mountChanges(host, before, parseMountInfo(stick + "70 22 8:17 /music /srv/music rw - exfat /dev/sdb1 rw\n"), {});
  EXPECT_FALSE(bound.matter()) << "the stick is still one drive at the same place";

  // The stick pulled and another one mounted at the same point before the watcher looked.
  const auto swapped = mountChanges(host, before, parseMountInfo(kBase + "71 22 8:33 / /media/ann/Stick rw - exfat /dev/sdc1 rw\n"), {});
  // The mount point is the same in both tables and only the device differs, 8:17 against 8:33. A
  // comparison by mount point alone would find no change here.
  EXPECT_TRUE(swapped.drives);
  EXPECT_EQ(swapped.mounted, std::vector<std::string>{"/media/ann/Stick"});
  EXPECT_TRUE(swapped.unmounted);

  // An internal disk mounted outside the drive folders is a drive only when it is removable.
  const auto internal = parseMountInfo(kBase + "72 22 8:49 / /srv/backup rw - ext4 /dev/sdd1 rw\n");
  EXPECT_FALSE(mountChanges(host, parseMountInfo(kBase), internal, {}).matter());
  // Removable devices are named by the major:minor number of the table line. The same two tables
  // now give a drive.
  host.removable = {"8:49"};
  EXPECT_TRUE(mountChanges(host, parseMountInfo(kBase), internal, {}).drives);
}

}  // namespace
}  // namespace orvane
