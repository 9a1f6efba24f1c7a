/*
 * Checks the way from the kernel's mount table to the list of drives shown. parseMountInfo splits
 * the text into mounts, mayBeExternalDrive sorts them out by their fields and the removable flag,
 * externalVolumes then looks at sizes, and currentDrives puts the computer's own drive in front. A
 * fake host supplies the table, flags and sizes and notes which paths were asked for their size.
 * The Linux host is tested against a made-up sysfs tree and, once, against the machine running the
 * tests.
 */
#include "services/drives.h"

#include <gtest/gtest.h>

#include "core/locations.h"
#include "platform/linux_volumes.h"
#include "services/mount_info.h"
#include "support/fake_volumes.h"
#include "support/fixture_tree.h"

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

// The table has eleven mounts and one line that is not a mount. Ten come out, because /mnt/old
// occurs twice and the later ext4 mount, which covers the xfs one, replaces it.
TEST(MountInfo, ParsesFieldsDecodesEscapesAndKeepsTheLastMountOfAPoint) {
  auto mounts = parseMountInfo(kTable);
  ASSERT_EQ(mounts.size(), 10u);
  EXPECT_EQ(mounts[4].mountPoint, "/media/ann/My Stick");
  EXPECT_EQ(mounts[4].fileSystemType, "exfat");
  EXPECT_EQ(mounts[4].source, "/dev/sdb1");
  EXPECT_EQ(mounts[4].device, "8:17");
  EXPECT_EQ(mounts[4].root, "/");
  EXPECT_EQ(parseMountInfo("1 2 0:45 /@sub\\040vol /mnt/x rw - btrfs /dev/sdc1 rw\n")[0].root, "/@sub vol");
  EXPECT_TRUE(mounts[7].isReadOnly());
  EXPECT_EQ(mounts.back().fileSystemType, "ext4");
  // The kernel writes characters that would break the fields as octal escapes: \011 is a tab, \012
  // a line feed and \134 the backslash itself.
  EXPECT_EQ(parseMountInfo("1 2 3:4 /r /a\\011tab\\012nl\\134bs rw - ext4 /dev/x rw\n")[0].mountPoint, "/a\ttab\nnl\\bs");
  EXPECT_TRUE(parseMountInfo("").empty());
}

TEST(Drives, ListOnlyLocalWritableAttachedDrivesOfAtLeastEightGigabytes) {
  FakeVolumes host;
  host.table = kTable;
  host.removable = {"8:49"};
  host.capacities = {
      {"/media/ann/My Stick", {1, 8'000'000'000, {}}}, {"/media/ann/Small", {1, 7'999'999'999, {}}},
      {"/media/ann/Image", {0, 9'000'000'000, {}}},    {"/srv/backup", {5, 2'000'000'000'000, {}}},
      {"/mnt/old", {7, 500'000'000'000, {}}},          {"/data", {1, 900'000'000'000, {}}},
  };
  // /data and /srv/backup are both large ext4 mounts outside /media and /mnt; only /srv/backup
  // passes, through its removable device 8:49. My Stick and /mnt/old are not listed as removable
  // and pass by their place. Small is one byte under the limit of 8'000'000'000, and Image is
  // mounted read-only.
  EXPECT_EQ(externalVolumes(host), (std::vector<std::string>{"/media/ann/My Stick", "/srv/backup", "/mnt/old"}));
  // Asking a network file system for its size can block for a long time when its server is gone.
  for (const auto& path : host.asked) EXPECT_NE(path, "/media/ann/share") << "a network mount is never asked";

  // currentDrives takes the computer's own size from processHome(). Without this entry free and
  // total would both be 0.
  host.capacities[processHome()] = {100, 1'000'000'000'000, std::int64_t{0}};
  auto drives = currentDrives(host);
  ASSERT_EQ(drives.size(), 4u);
  EXPECT_EQ(drives[0].name, "This Computer");
  EXPECT_EQ(drives[0].url, homeFolder());
  EXPECT_TRUE(drives[0].isMac);
  EXPECT_EQ(drives[0].info.free, 100) << "no space for important usage falls back to the available space";
  EXPECT_EQ(drives[1].name, "My Stick");
  EXPECT_FALSE(drives[1].isMac);
  EXPECT_EQ(drives[2].info.total, 2'000'000'000'000);
}

TEST(Drives, OneDrivePerFileSystemAtThePlaceAUserWouldPick) {
  FakeVolumes host;
  host.removable = {"8:17"};
  host.table =
      "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
      // A folder of the USB stick bound into the home folder before the stick's own mount.
      "50 22 8:17 /photos /home/ann/Photos rw - exfat /dev/sdb1 rw\n"
      "51 22 8:17 / /media/ann/Stick rw - exfat /dev/sdb1 rw\n"
      // Two subvolumes of one btrfs drive.
      "52 22 0:45 /@games /mnt/games rw - btrfs /dev/sdc1 rw\n"
      "53 22 0:45 /@data /mnt/data rw - btrfs /dev/sdc1 rw\n"
      "54 22 0:45 / /mnt/pool/all rw - btrfs /dev/sdc1 rw\n"
      // The home folder's own file system bound under /mnt: not a second drive.
      "55 22 259:2 /srv /mnt/srv rw - ext4 /dev/nvme0n1p2 rw\n";
  // Every mount point gets ample space, so a missing one was dropped for sharing a file system and
  // not for its size.
  for (auto point : {"/home/ann/Photos", "/media/ann/Stick", "/mnt/games", "/mnt/data", "/mnt/pool/all", "/mnt/srv"})
    host.capacities[point] = {1, 100'000'000'000, {}};
  // Mounts with one device number are one file system, and the mount whose root is "/" stands for
  // it even when it is listed later or lies deeper. So Stick wins over Photos for 8:17 and
  // /mnt/pool/all over the two subvolumes for 0:45. /mnt/srv has the number 259:2 of the system's
  // own "/" and drops out.
  EXPECT_EQ(externalVolumes(host), (std::vector<std::string>{"/media/ann/Stick", "/mnt/pool/all"}));
}

TEST(Drives, MountsThatCanNeverBeDrivesAreToldWithoutAskingTheirSize) {
  FakeVolumes host;
  host.removable = {"8:17"};
  const struct {
    const char* line;
    bool mayBeDrive;
  } cases[] = {
      {"60 22 0:70 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw,lowerdir=/a", false},
      {"61 22 0:4 net:[4026532] /run/netns/cni-1 rw - nsfs nsfs rw", false},
      {"62 22 7:3 / /snap/core22/1380 ro - squashfs /dev/loop3 ro", false},
      {"63 22 0:80 / /run/user/1000/doc rw - fuse.portal portal rw", false},
      {"64 22 0:81 / /media/ann/bucket rw - fuse.s3fs s3fs rw", false},
      {"65 22 0:82 / /run/user/1000 rw - tmpfs tmpfs rw", false},
      {"66 22 8:17 / /media/ann/Stick rw - exfat /dev/sdb1 rw", true},
      {"67 22 8:18 / /media/ann/NTFS rw - fuseblk /dev/sdb2 rw", true},
      {"68 22 8:17 / /srv/usb rw - ext4 /dev/sdb1 rw", true},
      {"69 22 8:33 / /srv/internal rw - ext4 /dev/sdc1 rw", false},
  };
  // fuseblk is a FUSE file system on a real block device, as used for NTFS, and passes;
  // fuse.portal and fuse.s3fs do not. The last two rows differ in the device: 8:17 is in the
  // removable set, 8:33 is not, and /srv alone does not make a drive external.
  for (const auto& c : cases) {
    const auto mounts = parseMountInfo(std::string(c.line) + "\n");
    ASSERT_EQ(mounts.size(), 1u) << c.line;
    EXPECT_EQ(mayBeExternalDrive(host, mounts[0]), c.mayBeDrive) << c.line;
  }
  // No size was asked for, so the mount's fields and the removable flag were enough to decide
  // every row.
  EXPECT_TRUE(host.asked.empty());
}

TEST(Drives, TheMacAloneWhenNothingIsAttachedAndZeroWhenUnreadable) {
  FakeVolumes host;
  auto drives = currentDrives(host);
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].info.free, 0);
  EXPECT_EQ(drives[0].info.total, 0);
  // A figure for important usage other than zero wins: 40 is shown, not the 100 available.
  host.capacities[processHome()] = {100, 1'000, std::int64_t{40}};
  EXPECT_EQ(currentDrives(host)[0].info.free, 40);
}

// A sysfs tree as the kernel lays it out: /sys/dev/block/MAJ:MIN and /sys/class/block/NAME
// link to the device folders, partitions sit inside their disks.
TEST(LinuxVolumes, RemovableMeansTheDisksFlagOrAUsbAncestor) {
  test::FixtureTree sys{"sysfs"};
  const auto disk = [&](const std::string& folder, const char* removable) {
    sys.file(folder + "/removable", removable);
  };
  // A partition folder has no removable file of its own, so the flag must be read from the disk
  // folder above it.
  const auto partition = [&](const std::string& folder) { sys.file(folder + "/partition", "1\n"); };
  // This disk's flag will be 0, so only the USB part of its resolved path can show that it is
  // external.
  const std::string usb = "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb";
  const std::string nvme = "devices/pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1";
  const std::string card = "devices/platform/mmc0/mmc0:0001/block/mmcblk0";
  const std::string sata = "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda";
  disk(usb, "0\n");
  partition(usb + "/sdb1");
  disk(nvme, "0\n");
  partition(nvme + "/nvme0n1p2");
  disk(card, "1\n");
  partition(card + "/mmcblk0p1");
  disk(sata, "0\n");
  partition(sata + "/sda1");
  disk("devices/virtual/block/dm-0", "0\n");  // an encrypted volume on the USB stick
  // A mapped volume lies under devices/virtual, where its path says nothing about the disk below.
  // The entries in slaves name that disk's partition, so dm-0 has to be followed to sdb1.
  sys.folder("devices/virtual/block/dm-0/slaves/sdb1");
  disk("devices/virtual/block/dm-1", "0\n");  // one on the internal disk
  sys.folder("devices/virtual/block/dm-1/slaves/nvme0n1p2");
  disk("devices/virtual/block/md127", "0\n");  // a mirror of two internal disks
  sys.folder("devices/virtual/block/md127/slaves/sda1");
  sys.folder("devices/virtual/block/md127/slaves/nvme0n1p2");
  const struct {
    const char* name;
    std::string folder;
    const char* device;
  } devices[] = {
      {"sdb1", usb + "/sdb1", "8:17"},           {"sda1", sata + "/sda1", "8:1"},
      {"nvme0n1p2", nvme + "/nvme0n1p2", "259:2"}, {"mmcblk0p1", card + "/mmcblk0p1", "179:1"},
      {"dm-0", "devices/virtual/block/dm-0", "254:0"}, {"dm-1", "devices/virtual/block/dm-1", "254:1"},
      {"md127", "devices/virtual/block/md127", "9:127"}, {"nvme0n1", nvme, "259:0"},
  };
  for (const auto& d : devices) {
    // Both link folders lie two levels below the root, hence "../../". The slaves folders are
    // empty here and give only a name, which class/block leads to a device folder; dev/block does
    // the same for a number from the mount table.
    sys.link(std::string("class/block/") + d.name, "../../" + d.folder);
    sys.link(std::string("dev/block/") + d.device, "../../" + d.folder);
  }

  LinuxVolumeHost host(sys.root());
  const struct {
    const char* device;
    bool removable;
  } cases[] = {
      {"8:17", true},    // USB disk whose flag says 0
      {"179:1", true},   // memory card: its disk's flag
      {"259:2", false},  // internal NVMe partition
      {"259:0", false},  // the NVMe disk itself
      {"8:1", false},    // internal SATA
      {"254:0", true},   // mapped onto the USB disk
      {"254:1", false},  // mapped onto the internal disk
      {"9:127", false},  // RAID of internal disks
      {"8:99", false},   // no such device
      {"../../x", false}, {"", false}, {"8:", false},
  };
  // Text that is not a full MAJ:MIN pair is answered with false like an unknown device. "../../x"
  // in particular must not be followed as a path out of dev/block.
  for (const auto& c : cases) EXPECT_EQ(host.isRemovable(c.device), c.removable) << c.device;
}

// Depends on the machine running the tests, so it checks only what an ordinary Linux system
// offers: a home folder on a file system with a size, and a mount table that parses.
TEST(Drives, ReadsTheRealHost) {
  LinuxVolumeHost host;
  auto drives = currentDrives(host);
  ASSERT_FALSE(drives.empty());
  EXPECT_GT(drives[0].info.total, 0);
  EXPECT_FALSE(parseMountInfo(host.mountInfo()).empty());
}

// A gigabyte is 1'000'000'000 bytes here. Below 100 GB one decimal is shown, from there on none,
// and there is no step up to terabytes: 1'234'000'000'000 gives "1234 GB".
TEST(GigabytesText, WholeGigabytesFromAHundredUp) {
  EXPECT_EQ(gigabytesText(250'000'000'000), "250 GB");
  EXPECT_EQ(gigabytesText(42'300'000'000), "42.3 GB");
  EXPECT_EQ(gigabytesText(1'234'000'000'000), "1234 GB");
  EXPECT_EQ(gigabytesText(0), "0.0 GB");
}

}  // namespace
}  // namespace orvane
