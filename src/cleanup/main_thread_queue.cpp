#include "cleanup/main_thread_queue.h"

namespace orvane {

void MainThreadQueue::post(std::function<void()> work) {
  {
    std::lock_guard guard(lock_);
    pending_.push_back(std::move(work));
  }
  QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void MainThreadQueue::drain() {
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
