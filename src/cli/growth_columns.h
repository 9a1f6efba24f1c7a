#pragma once

// What `caches` and `drives` share about growth: keeping this run's measurements in the
// history, and the previous measurement each is compared with in JSON.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/json_writer.h"
#include "core/records.h"
#include "services/growth_history.h"

namespace orvane::cli {

// Keeps the measurements taken at `now` and gives, in their order, the newest kept measurement
// at least a day older for each.
std::vector<std::optional<Measurement>> recordGrowth(const std::vector<std::pair<std::string, std::int64_t>>& measured,
                                                     WallTime now, std::ostream& log);

// The keys "previousSize" and "previousTime" (null without one).
void writePrevious(JsonWriter& json, const std::optional<Measurement>& previous);

}  // namespace orvane::cli
