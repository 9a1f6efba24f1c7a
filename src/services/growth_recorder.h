#pragma once

// The window's way into the growth history: measurements from any thread, written only when
// the history would keep them (see measurementDue), so a drive read every few seconds does not
// rewrite the file each time. Remembers what it last read or wrote; reads the file once.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/growth_history.h"
#include "services/growth_store.h"

namespace orvane {

class GrowthRecorder {
 public:
  GrowthRecorder() = default;
  explicit GrowthRecorder(GrowthStore store) : store_(std::move(store)) {}

  // Keeps the measurements taken at `now` that are due and gives, for each key that has one,
  // the newest measurement at least a day old. Safe from any thread; touches the disk, so call
  // it off the main thread. Problems with the file go to standard error.
  std::map<std::string, Measurement> record(const std::vector<std::pair<std::string, std::int64_t>>& measured,
                                            WallTime now);

 private:
  std::mutex mutex_;
  GrowthStore store_;
  std::optional<GrowthHistory> history_;  // as last read or written
};

}  // namespace orvane
