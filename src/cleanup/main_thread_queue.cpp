#include "cleanup/main_thread_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>

namespace orvane {

MainThreadQueue::MainThreadQueue(QObject* parent, std::chrono::nanoseconds slice) : QObject(parent), slice_(slice) {
  wakeUp_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Without its descriptor the program could never hear back from its own work.
  if (wakeUp_ < 0) std::abort();
  notifier_ = std::make_unique<QSocketNotifier>(wakeUp_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &MainThreadQueue::drain);
}

MainThreadQueue::~MainThreadQueue() {
  notifier_.reset();
  ::close(wakeUp_);
}

void MainThreadQueue::post(std::function<void()> work) {
  {
    std::lock_guard guard(lock_);
    pending_.push_back(std::move(work));
  }
  ::eventfd_write(wakeUp_, 1);
}

void MainThreadQueue::drain() {
  eventfd_t ignored;
  ::eventfd_read(wakeUp_, &ignored);
  const auto end = std::chrono::steady_clock::now() + slice_;
  for (bool first = true;; first = false) {
    std::function<void()> work;
    {
      std::lock_guard guard(lock_);
      if (pending_.empty()) return;
      if (!first && std::chrono::steady_clock::now() >= end) {
        // The rest waits for the next wake-up, behind the events already waiting.
        ::eventfd_write(wakeUp_, 1);
        return;
      }
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    work();
  }
}

}  // namespace orvane
