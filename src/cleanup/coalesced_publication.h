#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace orvane {

// Publishes a burst of changes at most once per interval, and at once when the burst ends:
// results that arrive by the thousand are applied as they come, but the views re-read (and
// the model re-sorts) only a few times a second. Lives on the main thread.
class CoalescedPublication {
 public:
  static constexpr std::chrono::milliseconds kInterval{50};

  CoalescedPublication(std::chrono::milliseconds interval, std::function<void()> publish) : publish_(std::move(publish)) {
    timer_.setSingleShot(true);
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { flush(); });
  }

  // Something changed: publish when the interval has passed.
  void changed() {
    pending_ = true;
    if (!timer_.isActive()) timer_.start();
  }
  // Publish now whatever is pending (the burst ended).
  void flush() {
    timer_.stop();
    if (!std::exchange(pending_, false)) return;
    publish_();
  }
  // Forget what is pending (its run was replaced).
  void cancel() {
    timer_.stop();
    pending_ = false;
  }

 private:
  QTimer timer_;
  bool pending_ = false;
  std::function<void()> publish_;
};

}  // namespace orvane
