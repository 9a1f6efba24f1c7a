/*
 * Checks that the pool runs each job without exceeding its thread count, that waitForDone returns
 * after the jobs have finished, and that ending the pool runs what is still queued.
 */
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace orvane {
namespace {

TEST(WorkerPool, RunsEveryJobOnAtMostItsThreadsAndWaitsForThem) {
  std::atomic<int> running = 0, most = 0, done = 0;
  std::vector<int> results(64, 0);
  WorkerPool pool(3);
  for (int i = 0; i < 64; ++i)
    pool.start([&, i] {
      const int now = ++running;
      // Keeps the highest count seen. A failed exchange reloads seen with the current value, so
      // the loop ends once most is at least now.
      for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      results[i] = i * 2;  // each job writes its own slot; waitForDone publishes them
      --running;
      ++done;
    });
  pool.waitForDone();
  EXPECT_EQ(done, 64);
  EXPECT_LE(most, 3);
  EXPECT_GE(most, 1);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(results[i], i * 2);

  pool.start([&] { ++done; });  // idle threads take new work
  pool.waitForDone();
  EXPECT_EQ(done, 65);
}

TEST(WorkerPool, EndingRunsTheJobsStillQueued) {
  std::atomic<int> done = 0;
  {
    // One thread and ten 1 ms jobs leave work waiting when the block ends.
    WorkerPool pool(1);
    for (int i = 0; i < 10; ++i)
      pool.start([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++done;
      });
  }
  EXPECT_EQ(done, 10);
}

}  // namespace
}  // namespace orvane
