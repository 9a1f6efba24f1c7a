#include "services/drives.h"

#include <gtest/gtest.h>

#include "core/locations.h"
#include "platform/linux_volumes.h"
#include "services/mount_info.h"
#include "support/fake_volumes.h"

namespace orvane {
namespace {

using test::FakeVolumes;

// Recorded from a Debian 12 desktop with a few things attached (fields shortened).
const std::string kTable =
    "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "24 22 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=8M\n"
    "25 22 259:3 / /data rw,relatime shared:30 - ext4 /dev/nvme0n1p3 rw\n"
    "40 22 8:17 / /media/ann/My\\040Stick rw,nosuid,nodev shared:40 - exfat /dev/sdb1 rw,uid=1000\n"
    "41 22 8:33 / /media/ann/Small rw,nosuid shared:41 - vfat /dev/sdc1 rw\n"
    "42 22 0:60 / /media/ann/share rw shared:42 - nfs4 server:/export rw\n"
    "43 22 7:0 / /media/ann/Image ro,nosuid shared:43 - iso9660 /dev/loop0 ro\n"
    "44 22 8:49 / /srv/backup rw shared:44 - ext4 /dev/sdd1 rw\n"
    "45 22 8:65 / /mnt/old rw - xfs /dev/sde1 rw\n"
    "46 45 8:81 / /mnt/old rw - ext4 /dev/sdf1 rw\n"
    "this line is not a mount\n";

TEST(MountInfo, ParsesFieldsDecodesEscapesAndKeepsTheLastMountOfAPoint) {
  auto mounts = parseMountInfo(kTable);
  ASSERT_EQ(mounts.size(), 10u);
  EXPECT_EQ(mounts[4].mountPoint, "/media/ann/My Stick");
  EXPECT_EQ(mounts[4].fileSystemType, "exfat");
  EXPECT_EQ(mounts[4].source, "/dev/sdb1");
  EXPECT_TRUE(mounts[7].isReadOnly());
  EXPECT_EQ(mounts.back().fileSystemType, "ext4");
  EXPECT_EQ(parseMountInfo("1 2 3:4 /r /a\\011tab\\012nl\\134bs rw - ext4 /dev/x rw\n")[0].mountPoint, "/a\ttab\nnl\\bs");
  EXPECT_TRUE(parseMountInfo("").empty());
}

TEST(Drives, ListOnlyLocalWritableAttachedDrivesOfAtLeastEightGigabytes) {
  FakeVolumes host;
  host.table = kTable;
  host.removable = {"/dev/sdd1"};
  host.capacities = {
      {"/media/ann/My Stick", {1, 8'000'000'000, {}}}, {"/media/ann/Small", {1, 7'999'999'999, {}}},
      {"/media/ann/Image", {0, 9'000'000'000, {}}},    {"/srv/backup", {5, 2'000'000'000'000, {}}},
      {"/mnt/old", {7, 500'000'000'000, {}}},          {"/data", {1, 900'000'000'000, {}}},
  };
  EXPECT_EQ(externalVolumes(host), (std::vector<std::string>{"/media/ann/My Stick", "/srv/backup", "/mnt/old"}));
  for (const auto& path : host.asked) EXPECT_NE(path, "/media/ann/share") << "a network mount is never asked";

  host.capacities[processHome()] = {100, 1'000'000'000'000, std::int64_t{0}};
  auto drives = currentDrives(host);
  ASSERT_EQ(drives.size(), 4u);
  EXPECT_EQ(drives[0].name, "This Mac");
  EXPECT_EQ(drives[0].url, homeFolder());
  EXPECT_TRUE(drives[0].isMac);
  EXPECT_EQ(drives[0].info.free, 100) << "no space for important usage falls back to the available space";
  EXPECT_EQ(drives[1].name, "My Stick");
  EXPECT_FALSE(drives[1].isMac);
  EXPECT_EQ(drives[2].info.total, 2'000'000'000'000);
}

TEST(Drives, TheMacAloneWhenNothingIsAttachedAndZeroWhenUnreadable) {
  FakeVolumes host;
  auto drives = currentDrives(host);
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].info.free, 0);
  EXPECT_EQ(drives[0].info.total, 0);
  host.capacities[processHome()] = {100, 1'000, std::int64_t{40}};
  EXPECT_EQ(currentDrives(host)[0].info.free, 40);
}

TEST(Drives, ReadsTheRealHost) {
  LinuxVolumeHost host;
  auto drives = currentDrives(host);
  ASSERT_FALSE(drives.empty());
  EXPECT_GT(drives[0].info.total, 0);
  EXPECT_FALSE(parseMountInfo(host.mountInfo()).empty());
}

TEST(GigabytesText, WholeGigabytesFromAHundredUp) {
  EXPECT_EQ(gigabytesText(250'000'000'000), "250 GB");
  EXPECT_EQ(gigabytesText(42'300'000'000), "42.3 GB");
  EXPECT_EQ(gigabytesText(1'234'000'000'000), "1234 GB");
  EXPECT_EQ(gigabytesText(0), "0.0 GB");
}

}  // namespace
}  // namespace orvane
