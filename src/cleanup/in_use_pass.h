#pragma once

// The pass over the processes a run of moves shares: read for the first item, and read again
// before an item once the last pass is older than a second, so a long run keeps looking. Timed
// by the real monotonic clock, never a test's settable one: processes keep real time.

#include <chrono>
#include <optional>

#include "platform/files_in_use.h"

namespace orvane {

inline constexpr std::chrono::seconds kInUsePassLifetime{1};

class InUsePass {
 public:
  // The current pass, read afresh when there is none or it is older than its lifetime.
  const FilesInUse& current() {
    const auto now = std::chrono::steady_clock::now();
    if (!pass_ || now - readAt_ >= kInUsePassLifetime) {
      pass_ = FilesInUse::read();
      readAt_ = std::chrono::steady_clock::now();
    }
    return *pass_;
  }

 private:
  std::optional<FilesInUse> pass_;
  std::chrono::steady_clock::time_point readAt_;
};

}  // namespace orvane
