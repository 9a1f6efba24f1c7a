/*
 * Supplies the machine's real clocks through one shared object, and a settable clock kept as two
 * atomic nanosecond counts. Those counts are independent: setNow changes the wall time alone,
 * while advance adds the same amount to both.
 */
#include "core/clock.h"

#include <time.h>

namespace orvane {
namespace {

class SystemClock final : public Clock {
 public:
  WallTime now() const override { return std::chrono::system_clock::now(); }
  std::chrono::nanoseconds uptime() const override {
    timespec value{};
    ::clock_gettime(CLOCK_MONOTONIC, &value);
    return std::chrono::seconds(value.tv_sec) + std::chrono::nanoseconds(value.tv_nsec);
  }
};

}  // namespace

const Clock& systemClock() {
  static const SystemClock clock;
  return clock;
}

SettableClock::SettableClock(WallTime now, std::chrono::nanoseconds uptime)
    : nowNanos_(std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count()),
      uptimeNanos_(uptime.count()) {}

WallTime SettableClock::now() const {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::nanoseconds(nowNanos_.load())));
}

std::chrono::nanoseconds SettableClock::uptime() const { return std::chrono::nanoseconds(uptimeNanos_.load()); }

void SettableClock::setNow(WallTime now) {
  nowNanos_ = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
}

// The two additions are separate atomic steps, so another thread may briefly see the wall time
// moved and the uptime not yet.
void SettableClock::advance(std::chrono::nanoseconds by) {
  nowNanos_ += by.count();
  uptimeNanos_ += by.count();
}

}  // namespace orvane
