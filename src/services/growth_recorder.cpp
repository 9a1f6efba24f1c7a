/*
 * Keeps a copy of the history in memory in front of the store. Under one mutex it loads the copy
 * once, goes back to the file only when some measurement is due, and answers from the copy.
 */
#include "services/growth_recorder.h"

#include <algorithm>
#include <iostream>

namespace orvane {

std::map<std::string, Measurement> GrowthRecorder::record(
    const std::vector<std::pair<std::string, std::int64_t>>& measured, WallTime now) {
  std::lock_guard lock(mutex_);
  if (!history_) history_ = store_.read(std::cerr);
  const bool due = std::any_of(measured.begin(), measured.end(), [&](const auto& one) {
    return measurementDue(*history_, one.first, {now, one.second});
  });
  if (due) {
    // The file as it is now (another run may have written it), plus these measurements.
    GrowthHistory after = store_.record(measured, now, std::cerr);
    // The store returns the history from before its write, so the measurements are added here as
    // well; otherwise the next call would find them still due.
    for (const auto& [key, bytes] : measured) addMeasurement(after, key, {now, bytes});
    history_ = std::move(after);
  }
  std::map<std::string, Measurement> previous;
  for (const auto& [key, bytes] : measured)
    if (auto found = previousMeasurement(*history_, key, now)) previous.emplace(key, *found);
  return previous;
}

}  // namespace orvane
