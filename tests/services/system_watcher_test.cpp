#include "services/system_watcher.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include "platform/linux_volumes.h"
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

  watcher.handlePrepareForSleep(true);
  EXPECT_EQ(wakes, 0);
  watcher.handlePrepareForSleep(false);
  EXPECT_EQ(wakes, 1);

  test::FixtureTree tree{"mount"};
  const std::string point = tree.folder("drive");
  if (::mount("orvane-test", point.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount here";
  EXPECT_TRUE(test::waitUntil([&] { return mounts == 1; }, std::chrono::seconds(5)));
  ::umount2(point.c_str(), MNT_DETACH);
  EXPECT_TRUE(test::waitUntil([&] { return unmounts == 1; }, std::chrono::seconds(5)));
  EXPECT_EQ(mounts, 1);
}

}  // namespace
}  // namespace orvane
