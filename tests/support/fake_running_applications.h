#pragma once

#include <atomic>
#include <vector>

#include "platform/running_applications.h"

namespace orvane::test {

// A running-application list the test sets; read afresh on every call like the real one.
class FakeRunningApplications final : public RunningApplications {
 public:
  std::vector<RunningApplication> apps;
  mutable std::atomic<int> reads = 0;

  std::vector<RunningApplication> current() const override {
    ++reads;
    return apps;
  }
};

}  // namespace orvane::test
