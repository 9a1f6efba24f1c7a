#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace orvane {

// Hands work from background threads to the thread this object lives on (the main thread).
// The work itself travels through a std::mutex-guarded queue, so the hand-off is visible to
// ThreadSanitizer; Qt's event only says "drain". Work still queued when the object goes away
// is dropped with it.
class MainThreadQueue final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Safe from any thread.
  void post(std::function<void()> work);

 private slots:
  void drain();

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace orvane
