#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace orvane {

// Hands work from background threads to the thread this object was made on (the main thread).
// The work travels through a std::mutex-guarded queue and the wake-up through an eventfd
// watched by a socket notifier, so a background thread never touches Qt's own event lists:
// ThreadSanitizer sees every hand-off, however many threads post at once. Work still queued
// when the object goes away is dropped with it. One wake-up runs work for at most `slice`,
// then wakes itself again, so a burst of results never holds the event loop for long.
class MainThreadQueue final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kSlice{4};

  explicit MainThreadQueue(QObject* parent = nullptr, std::chrono::nanoseconds slice = kSlice);
  ~MainThreadQueue() override;

  // Safe from any thread.
  void post(std::function<void()> work);

 private:
  void drain();

  const std::chrono::nanoseconds slice_;
  int wakeUp_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::mutex lock_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace orvane
