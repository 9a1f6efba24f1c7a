/*
 * Keeps a short list of sizes per key in time order and turns the distance between an old size and
 * a current one into a short text. addMeasurement is the way in and holds the order and the
 * bounds; previousMeasurement picks the value to compare with, and growthSince and growthText turn
 * it into words. historyText and parseHistory are a pair, and the parser refuses lists that are
 * out of order or over the bounds. Nothing here locks, so callers guard a history they share
 * between threads.
 */
#include "services/growth_history.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "core/byte_text.h"
#include "core/json_text.h"

namespace orvane {
namespace {

constexpr std::string_view kFirstLine = "orvane growth 1\n";
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kLatestSeconds = 32'503'680'000;  // the year 3000: a time past it is damage

std::int64_t secondsOf(WallTime time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::int64_t dayOf(WallTime time) {
  const std::int64_t seconds = secondsOf(time);
  // Rounds down before 1970 too, so day numbers cover 24 hours each: second -1 gives (-1 - 86400 +
  // 1) / 86400 = -1, where plain division would give 0 and join it to the first day of 1970.
  return seconds >= 0 ? seconds / kDay : (seconds - kDay + 1) / kDay;
}

// The keys measured longest ago go first when there are too many.
void keepNewestKeys(GrowthHistory& history) {
  while (history.size() > kKeysKept) {
    auto oldest = std::min_element(history.begin(), history.end(), [](const auto& a, const auto& b) {
      // back() needs a list that is not empty; addMeasurement and parseHistory both put a
      // measurement into each list they create.
      return a.second.back().time < b.second.back().time;
    });
    history.erase(oldest);
  }
}

template <class Number>
bool readNumber(std::string_view& rest, Number& value) {
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // from_chars takes no leading space or plus sign and reports a number too large for the type as
  // an error, so such a line fails instead of wrapping round.
  if (error != std::errc() || end == rest.data()) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
}

bool skip(std::string_view& rest, char c) {
  if (rest.empty() || rest.front() != c) return false;
  rest.remove_prefix(1);
  return true;
}

}  // namespace

std::string categoryGrowthKey(std::string_view id) { return "category " + std::string(id); }
std::string buildLocationGrowthKey(std::string_view location) { return "build " + std::string(location); }
std::string driveGrowthKey(std::string_view location) { return "drive " + std::string(location); }

void addMeasurement(GrowthHistory& history, const std::string& key, Measurement measurement) {
  // This must come before history[key], which creates an empty list for a new key; keepNewestKeys
  // would then call back() on it.
  if (measurement.bytes < 0) return;
  auto& kept = history[key];
  // A clock set back: what was measured "later" is no longer the past.
  while (!kept.empty() && kept.back().time > measurement.time) kept.pop_back();
  const std::size_t n = kept.size();
  // With 08:00 and 12:00 kept for a day, 15:00 replaces 12:00 and leaves 08:00 and 15:00. With
  // only 08:00 kept, 15:00 is appended, so the day's first measurement survives.
  const bool newestIsTodaysLater = n >= 2 && dayOf(kept[n - 1].time) == dayOf(measurement.time) &&
                                   dayOf(kept[n - 2].time) == dayOf(measurement.time);
  if (newestIsTodaysLater) kept.back() = measurement;
  else kept.push_back(measurement);
  // Cuts from the front, the oldest end: an eleventh measurement pushes out the first.
  if (kept.size() > kMeasurementsKept) kept.erase(kept.begin(), kept.end() - kMeasurementsKept);
  // This can erase the key just added if its time is the oldest, so `kept` must not be used after
  // the call.
  keepNewestKeys(history);
}

bool measurementDue(const GrowthHistory& history, const std::string& key, const Measurement& measurement) {
  if (measurement.bytes < 0) return false;
  auto found = history.find(key);
  if (found == history.end() || found->second.empty()) return true;
  const WallTime newest = found->second.back().time;
  return measurement.time < newest || measurement.time - newest >= kRecordInterval;
}

std::optional<Measurement> previousMeasurement(const GrowthHistory& history, const std::string& key, WallTime now) {
  auto found = history.find(key);
  if (found == history.end()) return std::nullopt;
  // Times rise along the list, so the first match from the back is the newest one old enough. At
  // 12:00, a measurement from 13:00 yesterday (23 hours) is passed over and one from 11:00
  // yesterday (25 hours) is taken.
  for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
    if (now - it->time >= std::chrono::hours(24)) return *it;
  return std::nullopt;
}

std::optional<Growth> growthSince(const std::optional<Measurement>& previous, std::int64_t bytes) {
  if (!previous || bytes < 0) return std::nullopt;
  const std::int64_t change = bytes - previous->bytes;
  // Both limits are exclusive: a change of 999'999 bytes gives nothing, one of exactly 1'000'000
  // is shown.
  if (change > -kShownGrowth && change < kShownGrowth) return std::nullopt;
  return Growth{change, previous->time};
}

std::string growthText(const Growth& growth) {
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const time_t seconds = static_cast<time_t>(secondsOf(growth.since));
  // The date goes into a struct of this call, so threads do not overwrite each other's result as
  // they could with the shared buffer of localtime.
  struct tm local {};
  ::localtime_r(&seconds, &local);
  const std::string size = byteText(growth.change < 0 ? -growth.change : growth.change);
  return (growth.change < 0 ? "\u2212" : "+") + size + " since " + std::to_string(local.tm_mday) + " " +
         kMonths[static_cast<std::size_t>(local.tm_mon) % 12];
}

std::string changeText(const std::optional<Measurement>& previous, std::int64_t bytes) {
  auto growth = growthSince(previous, bytes);
  return growth ? growthText(*growth) : std::string();
}

std::string historyText(const GrowthHistory& history) {
  std::string text(kFirstLine);
  // Keys hold a space themselves ("drive " and the location), so they are written as JSON strings;
  // the parser reads the string first and only then expects spaces between fields.
  for (const auto& [key, kept] : history)
    for (const Measurement& measurement : kept)
      text += jsonString(key) + " " + std::to_string(secondsOf(measurement.time)) + " " +
              std::to_string(measurement.bytes) + "\n";
  return text;
}

std::optional<GrowthHistory> parseHistory(std::string_view text) {
  if (!text.starts_with(kFirstLine)) return std::nullopt;
  text.remove_prefix(kFirstLine.size());
  GrowthHistory history;
  while (!text.empty()) {
    std::size_t pos = 0;
    auto key = readJsonString(text, pos);
    if (!key) return std::nullopt;
    std::string_view rest = text.substr(pos);
    std::int64_t seconds = 0, bytes = 0;
    // The last line needs its newline too, so a text cut off inside a line is refused as a whole.
    if (!skip(rest, ' ') || !readNumber(rest, seconds) || !skip(rest, ' ') || !readNumber(rest, bytes) ||
        !skip(rest, '\n') || bytes < 0 || seconds < 0 || seconds > kLatestSeconds)
      return std::nullopt;
    auto& kept = history[*key];
    const WallTime time{std::chrono::seconds(seconds)};
    if (!kept.empty() && kept.back().time > time) return std::nullopt;  // written oldest first
    if (kept.size() == kMeasurementsKept) return std::nullopt;
    kept.push_back({time, bytes});
    text = rest;
  }
  if (history.size() > kKeysKept) return std::nullopt;
  return history;
}

}  // namespace orvane
