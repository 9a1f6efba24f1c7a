/*
 * Checks which events make SystemWatcher emit mounted, unmounted and woke, by counting the
 * signals. The first test makes a real mount and waits for the watcher to notice it. The second
 * edits the table text in FakeVolumes and calls mountTableChanged itself, so it needs neither root
 * nor waiting. Both set up the application object before the watcher.
 */
#include "services/system_watcher.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include "platform/linux_volumes.h"
#include "support/fake_volumes.h"
#include "support/fixture_tree.h"
#include "support/qt_application.h"

namespace orvane {
namespace {

TEST(SystemWatcher, TellsMountsUnmountsAndWaking) {
  test::coreApplication();
  LinuxVolumeHost volumes;
  SystemWatcher watcher(volumes);
  int mounts = 0, unmounts = 0, wakes = 0;
  QObject::connect(&watcher, &SystemWatcher::mounted, [&] { ++mounts; });
  QObject::connect(&watcher, &SystemWatcher::unmounted, [&] { ++unmounts; });
  QObject::connect(&watcher, &SystemWatcher::woke, [&] { ++wakes; });

  // True announces that sleep is coming and false that it is over, so only the second call may
  // count as waking.
  watcher.handlePrepareForSleep(true);
  EXPECT_EQ(wakes, 0);
  watcher.handlePrepareForSleep(false);
  EXPECT_EQ(wakes, 1);

  test::FixtureTree tree{"mount"};
  const std::string point = tree.folder("drive");
  // A tmpfs matters only inside a folder the models look at.
  watcher.setWatchedFolders([&tree] { return std::vector<std::string>{tree.root()}; });
  // Mounting needs rights that many test runs lack. The sleep checks stand above this line so that
  // they still run when the rest is skipped.
  if (::mount("orvane-test", point.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount here";
  EXPECT_TRUE(test::waitUntil([&] { return mounts == 1; }, std::chrono::seconds(5)));
  ::umount2(point.c_str(), MNT_DETACH);
  EXPECT_TRUE(test::waitUntil([&] { return unmounts == 1; }, std::chrono::seconds(5)));
  // Taking the mount away must not be told as another mount.
  EXPECT_EQ(mounts, 1);
}

TEST(SystemWatcher, TellsOnlyTheMountChangesThatMatter) {
  test::coreApplication();
  test::FakeVolumes volumes;
  const std::string base = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
  // The root line is in the table before the watcher is built, so it is not news to it.
  volumes.table = base;
  SystemWatcher watcher(volumes);
  std::vector<QByteArray> mounts;
  int unmounts = 0;
  QObject::connect(&watcher, &SystemWatcher::mounted, [&](const QByteArray& point) { mounts.push_back(point); });
  QObject::connect(&watcher, &SystemWatcher::unmounted, [&] { ++unmounts; });

  // Two container starts and a snap refresh.
  for (const char* noise : {"60 22 0:61 / /var/lib/docker/overlay2/1/merged rw - overlay overlay rw\n",
                            "61 22 0:4 net:[40265] /run/netns/ci rw - nsfs nsfs rw\n",
                            "62 22 7:3 / /snap/core22/1122 ro - squashfs /dev/loop3 ro\n"}) {
    // The lines pile up and the watcher is told after each; later all three vanish in a single
    // step.
    volumes.table += noise;
    watcher.mountTableChanged();
  }
  volumes.table = base;
  watcher.mountTableChanged();
  EXPECT_TRUE(mounts.empty());
  EXPECT_EQ(unmounts, 0);

  volumes.table = base + "66 22 8:17 / /media/ann/Stick rw - exfat /dev/sdb1 rw\n";
  watcher.mountTableChanged();
  // The second call finds the same table as the first, so the stick must be reported once, not
  // twice.
  watcher.mountTableChanged();
  EXPECT_EQ(mounts, std::vector<QByteArray>{"/media/ann/Stick"});
  volumes.table = base;
  watcher.mountTableChanged();
  EXPECT_EQ(unmounts, 1);
  EXPECT_EQ(mounts.size(), 1u);
}

}  // namespace
}  // namespace orvane
