#pragma once

#include <atomic>
#include <chrono>

#include "core/records.h"

namespace orvane {

// The wall clock and the monotonic uptime, injectable so tests can move "now".
class Clock {
 public:
  virtual ~Clock() = default;
  virtual WallTime now() const = 0;
  virtual std::chrono::nanoseconds uptime() const = 0;
};

// The real clocks of the machine.
const Clock& systemClock();

// A clock that reads a fixed wall time and uptime until told otherwise; safe across threads.
class SettableClock final : public Clock {
 public:
  explicit SettableClock(WallTime now = std::chrono::system_clock::now(),
                         std::chrono::nanoseconds uptime = std::chrono::seconds(1000));
  WallTime now() const override;
  std::chrono::nanoseconds uptime() const override;
  void setNow(WallTime now);
  void advance(std::chrono::nanoseconds by);  // moves both clocks

 private:
  std::atomic<std::int64_t> nowNanos_;
  std::atomic<std::int64_t> uptimeNanos_;
};

}  // namespace orvane
