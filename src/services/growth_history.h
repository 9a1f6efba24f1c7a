#pragma once

// The last measurements of each Quick Clean category, build location and drive, so a row can
// say what changed since. Small and bounded: per key the newest measurement and the first of
// each earlier day, at most kMeasurementsKept of them; at most kKeysKept keys.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace orvane {

inline constexpr std::size_t kMeasurementsKept = 10;
inline constexpr std::size_t kKeysKept = 1000;
// A change smaller than this is not shown.
inline constexpr std::int64_t kShownGrowth = 1'000'000;
// A key measured again sooner than this is not written again (the drives are read every few
// seconds; a day keeps only its first and newest anyway).
inline constexpr std::chrono::hours kRecordInterval{1};

struct Measurement {
  WallTime time;
  std::int64_t bytes = 0;

  friend bool operator==(const Measurement&, const Measurement&) = default;
};

// Oldest first, per key.
using GrowthHistory = std::map<std::string, std::vector<Measurement>>;

std::string categoryGrowthKey(std::string_view id);
std::string buildLocationGrowthKey(std::string_view location);
std::string driveGrowthKey(std::string_view location);

// Adds a measurement (a size of -1 is none and is left out). A day's first measurement stays;
// a later one of the same day replaces that day's newest. Days are counted in UTC.
void addMeasurement(GrowthHistory& history, const std::string& key, Measurement measurement);

// Whether `measurement` is worth writing: nothing kept for the key yet, or its newest is at
// least kRecordInterval older (or newer: a clock set back).
bool measurementDue(const GrowthHistory& history, const std::string& key, const Measurement& measurement);

// The newest measurement at least a day older than `now`.
std::optional<Measurement> previousMeasurement(const GrowthHistory& history, const std::string& key, WallTime now);

struct Growth {
  std::int64_t change = 0;
  WallTime since;
};

// The change from `previous` to `bytes` when it is at least kShownGrowth either way.
std::optional<Growth> growthSince(const std::optional<Measurement>& previous, std::int64_t bytes);

// "+1.2 GB since 3 Dec", "−300 MB since 3 Dec" (the local date).
std::string growthText(const Growth& growth);

// The text of the change from `previous` to `bytes`; empty when there is none to show. The one
// rule for every row, chip, drive and column that shows growth.
std::string changeText(const std::optional<Measurement>& previous, std::int64_t bytes);

// The stored form: a first line naming the format, then one line per measurement.
std::string historyText(const GrowthHistory& history);
// Nothing when the text is not entirely in that form.
std::optional<GrowthHistory> parseHistory(std::string_view text);

}  // namespace orvane
