#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

// A few threads running queued jobs in the order they were started. The models use it
// instead of Qt's thread pool: every hand-off here goes through std::mutex and
// std::condition_variable, which ThreadSanitizer sees, so it checks the jobs' data too.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t maxThreads);
  // Runs every job already started, then ends the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void start(std::function<void()> job);
  // Returns once no job is queued or running.
  void waitForDone();

 private:
  void work();

  const std::size_t maxThreads_;
  std::mutex lock_;
  std::condition_variable jobQueued_;
  std::condition_variable allDone_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  std::size_t running_ = 0;
  bool ending_ = false;
};

// Twice the processor count, at least four: the jobs mostly wait on the disk.
std::size_t diskBoundThreadCount();

}  // namespace orvane
