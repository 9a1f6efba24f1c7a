#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "cleanup/main_thread_queue.h"
#include "core/worker_pool.h"

namespace orvane {

// Runs one pool job per element of `jobs`; each result reaches `received` on the main thread,
// in completion order, and `done` follows the last one (at once when there are no jobs).
// Dropping stale results is the caller's business: its callbacks know the run they belong to.
template <class Result>
void startTaskGroup(WorkerPool& pool, MainThreadQueue& mainThread, std::vector<std::function<Result()>> jobs,
                    std::function<void(Result)> received, std::function<void()> done = {}) {
  struct Callbacks {
    std::function<void(Result)> received;
    std::function<void()> done;
    std::size_t remaining;  // touched on the main thread only
  };
  auto callbacks = std::make_shared<Callbacks>(Callbacks{std::move(received), std::move(done), jobs.size()});
  if (jobs.empty()) {
    mainThread.post([callbacks] {
      if (callbacks->done) callbacks->done();
    });
    return;
  }
  for (auto& job : jobs) {
    pool.start([&mainThread, callbacks, job = std::move(job)] {
      auto result = std::make_shared<Result>(job());
      mainThread.post([callbacks, result] {
        callbacks->received(std::move(*result));
        if (--callbacks->remaining == 0 && callbacks->done) callbacks->done();
      });
    });
  }
}

}  // namespace orvane
