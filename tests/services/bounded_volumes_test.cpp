/*
 * Checks that a volume read which never returns costs its caller only a time limit and one stuck
 * thread, while other paths still answer and the hung path recovers once its read ends.
 */
#include "services/bounded_volumes.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/locations.h"
#include "services/drives.h"
#include "support/blocking_volumes.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

TEST(BoundedVolumes, AHungReadGivesUpAtTheLimitAndStrandsNoFurtherThread) {
  test::FakeVolumes volumes;
  volumes.table =
      "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
      "40 22 0:60 / /media/ann/Stick rw - fuseblk /dev/sdb1 rw\n";
  volumes.capacities = {{"/media/ann/Stick", {1, 64'000'000'000, {}}}, {processHome(), {2, 500'000'000'000, {}}}};
  test::BlockingVolumes blocking(volumes, {"/media/ann/Stick"});
  const BoundedVolumeHost bounded(blocking, 50ms);

  // The first call gives up after 50 ms; the second finds that read still pending and answers
  // without starting another.
  EXPECT_EQ(bounded.capacity("/media/ann/Stick"), std::nullopt);
  EXPECT_EQ(bounded.capacity("/media/ann/Stick"), std::nullopt);
  EXPECT_EQ(blocking.reads(), 1) << "the path still hangs: it is not asked again";
  ASSERT_TRUE(bounded.capacity(processHome()));
  EXPECT_EQ(bounded.capacity(processHome())->total, 500'000'000'000) << "other file systems answer meanwhile";

  // The computer's own drive stays; the hung drive is as unreadable as one whose read fails.
  const auto drives = currentDrives(bounded);
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].info.total, 500'000'000'000);

  blocking.release();
  std::optional<VolumeCapacity> answered;
  // Polls for at least 5 seconds, 500 times 10 ms, since the stuck thread ends some time after
  // release() and the path is refused until then.
  for (int i = 0; i < 500 && !answered; ++i) {
    answered = bounded.capacity("/media/ann/Stick");
    if (!answered) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(answered) << "once the stuck read returns, the path is read again";
  EXPECT_EQ(answered->total, 64'000'000'000);
}

}  // namespace
}  // namespace orvane
