/*
 * Checks that work posted to a MainThreadQueue runs completely, in order, and in slices that let
 * other events in between. The items run while waitUntil waits on the test's own thread, so the
 * captured variables need no lock.
 */
#include "cleanup/main_thread_queue.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <thread>

#include "support/qt_application.h"

namespace orvane {
namespace {

void spin(std::chrono::microseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
  }
}

// A burst of results must leave room for other events between slices, yet all run, in order.
TEST(MainThreadQueue, OneWakeUpRunsWorkForOneSliceOnly) {
  test::coreApplication();
  MainThreadQueue queue(nullptr, std::chrono::milliseconds(4));
  std::vector<int> ran;
  bool timerFired = false;
  std::size_t ranBeforeTimer = 0;
  std::thread poster([&] {
    for (int k = 0; k < 1000; ++k)
      queue.post([&, k] {
        // Set by the first item, while the rest of the burst is still waiting. At 50 microseconds
        // an item, about 80 fit into the 4 ms slice, so the timer should fire long before item
        // 1,000.
        if (k == 0)
          QTimer::singleShot(0, [&] {
            timerFired = true;
            ranBeforeTimer = ran.size();
          });
        spin(std::chrono::microseconds(50));  // 1,000 items: 50 ms of work in all
        ran.push_back(k);
      });
  });
  poster.join();
  ASSERT_TRUE(test::waitUntil([&] { return ran.size() == 1000; }));
  EXPECT_TRUE(timerFired);
  EXPECT_LT(ranBeforeTimer, 1000u) << "an event posted by the first item ran before the burst ended";
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(ran[static_cast<std::size_t>(k)], k);
}

// With no time to spend, a wake-up must still run an item, or the queue would never empty.
TEST(MainThreadQueue, AZeroSliceStillRunsOneItemPerWakeUp) {
  test::coreApplication();
  MainThreadQueue queue(nullptr, std::chrono::nanoseconds(0));
  int ran = 0;
  for (int k = 0; k < 50; ++k) queue.post([&] { ++ran; });
  EXPECT_TRUE(test::waitUntil([&] { return ran == 50; }));
}

}  // namespace
}  // namespace orvane
