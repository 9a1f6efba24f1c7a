/*
 * Runs jobs from one queue on threads made only as needed, up to a limit. start queues a job and
 * either adds a thread or wakes one; each thread loops in work until the pool ends. One mutex
 * guards the queue and the counters.
 */
#include "core/worker_pool.h"

#include <algorithm>

namespace orvane {

WorkerPool::WorkerPool(std::size_t maxThreads) : maxThreads_(std::max<std::size_t>(1, maxThreads)) {}

WorkerPool::~WorkerPool() {
  {
    std::unique_lock guard(lock_);
    allDone_.wait(guard, [this] { return queue_.empty() && running_ == 0; });
    ending_ = true;
  }
  jobQueued_.notify_all();
  // Joined without the lock, which each thread needs in order to leave.
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::start(std::function<void()> job) {
  std::lock_guard guard(lock_);
  queue_.push_back(std::move(job));
  if (idle_ == 0 && threads_.size() < maxThreads_)
    threads_.emplace_back([this] { work(); });
  else
    jobQueued_.notify_one();
}

// Must not be called from a job: that job counts as running, so the wait would never end.
void WorkerPool::waitForDone() {
  std::unique_lock guard(lock_);
  allDone_.wait(guard, [this] { return queue_.empty() && running_ == 0; });
}

void WorkerPool::work() {
  std::unique_lock guard(lock_);
  for (;;) {
    ++idle_;
    jobQueued_.wait(guard, [this] { return ending_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // ending, and nothing left to run
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    // Jobs run unlocked, so a job may itself call start.
    guard.unlock();
    job();
    job = nullptr;  // its captures go before the pool may call itself done
    guard.lock();
    --running_;
    if (queue_.empty() && running_ == 0) allDone_.notify_all();
  }
}

std::size_t diskBoundThreadCount() {
  // hardware_concurrency may return 0 when unknown, which counts as 1 here. Eight processors give
  // 16 threads, one gives 4.
  return std::max<std::size_t>(4, 2 * std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace orvane
