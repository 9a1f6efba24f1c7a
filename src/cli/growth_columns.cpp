/*
 * Stores this run's sizes in the growth history, looks up the earlier measurement for each, and
 * writes that measurement as JSON.
 */
#include "cli/growth_columns.h"

#include "cli/commands.h"
#include "services/growth_store.h"

namespace orvane::cli {

std::vector<std::optional<Measurement>> recordGrowth(const std::vector<std::pair<std::string, std::int64_t>>& measured,
                                                     WallTime now, std::ostream& log) {
  const GrowthHistory history = GrowthStore().record(measured, now, log);
  std::vector<std::optional<Measurement>> previous;
  // One entry for each measured pair, empty where no earlier one is found, so callers can match
  // the results by index.
  for (const auto& [key, bytes] : measured) previous.push_back(previousMeasurement(history, key, now));
  return previous;
}

void writePrevious(JsonWriter& json, const std::optional<Measurement>& previous) {
  // Both keys are written even without a previous measurement; the caller must have an object
  // open.
  json.key("previousSize").numberOrNull(previous ? std::optional(previous->bytes) : std::nullopt)
      .key("previousTime").stringOrNull(previous ? std::optional(utcTimeText(previous->time)) : std::nullopt);
}

}  // namespace orvane::cli
