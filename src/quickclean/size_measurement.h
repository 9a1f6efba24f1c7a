#pragma once

// The one size walk of the program, and the measurement of one Quick Clean category.
// A size is allocated bytes; -1 means "not measured completely", never a partial number.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/records.h"

namespace orvane {

inline constexpr std::size_t kSizeWalkEntryLimit = 250'000;
// A folder is walked by this many threads: enough to keep both the disk queue and a second
// core busy inside one big folder.
inline constexpr std::size_t kSizeWalkThreads = 2;

// Allocated bytes of a file or a whole folder (hidden entries and package contents included,
// links never followed, hard links counted at each path), or -1 at any doubt or past
// `entryLimit` entries below it.
std::int64_t allocatedSize(const std::string& location, std::stop_token stop = {},
                           std::size_t entryLimit = kSizeWalkEntryLimit, std::size_t threads = kSizeWalkThreads);

struct TargetMeasurement {
  std::string id;
  std::int64_t size = -1;
  std::optional<std::string> issue;  // present exactly when size is -1
};

TargetMeasurement measureTarget(const Target& target, const Clock& clock, std::stop_token stop = {});

namespace sentences {
inline constexpr std::string_view folderAccessRequired = "Folder access required";
inline constexpr std::string_view redirectedFolder = "Redirected folder \u2014 inspect its actual location";
inline constexpr std::string_view incompleteMeasurement = "Incomplete measurement \u2014 review a smaller folder";
inline constexpr std::string_view sizeNotMeasured = "Size could not be measured";
inline constexpr std::string_view measurementCancelled = "Measurement cancelled";
}  // namespace sentences

}  // namespace orvane
