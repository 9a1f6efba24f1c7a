#include "cleanup/main_thread_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>

namespace orvane {

MainThreadQueue::MainThreadQueue(QObject* parent) : QObject(parent) {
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
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard guard(lock_);
      if (pending_.empty()) return;
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    work();
  }
}

}  // namespace orvane
