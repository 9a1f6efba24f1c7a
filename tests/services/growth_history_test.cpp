/*
 * Checks how measured sizes are kept over time and turned into a change such as "+1.2 GB since 3
 * Dec". addMeasurement thins the history of a key, previousMeasurement picks the entry to compare
 * with, and growthSince and growthText make the result readable. historyText and parseHistory
 * carry the history to and from the file behind GrowthStore. GrowthRecorder sits on top of the
 * store and writes only when a measurement is due. Tests that write use a file name of their own
 * under the process home, so they do not see each other's history.
 */
#include "services/growth_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "services/growth_recorder.h"
#include "services/growth_store.h"

namespace orvane {
namespace {

using std::chrono::hours;

// Noon UTC of a day in December 2026.
WallTime december(int day, int hour = 12) {
  // The base is the start of 1 December 2026 in UTC. december(2) adds 86'400 for the day and
  // 43'200 for noon, which gives 1'796'212'800.
  return WallTime{std::chrono::seconds(1'796'083'200 + (day - 1) * 86'400 + hour * 3'600)};
}

TEST(GrowthHistory, KeepsEachDaysFirstAndTheNewestMeasurementBoundedPerKey) {
  GrowthHistory history;
  const std::string key = categoryGrowthKey("npm");
  addMeasurement(history, key, {december(1, 8), 100});
  addMeasurement(history, key, {december(1, 9), 110});
  addMeasurement(history, key, {december(1, 10), 120});  // replaces 9 o'clock, the day's first stays
  addMeasurement(history, key, {december(2, 8), -1});    // not measured: nothing kept
  EXPECT_EQ(history[key], (std::vector<Measurement>{{december(1, 8), 100}, {december(1, 10), 120}}));
  for (int day = 2; day <= 20; ++day) addMeasurement(history, key, {december(day), day});
  // The count stops at the limit while the newest measurement stays at the end, so it is the
  // oldest that make room.
  ASSERT_EQ(history[key].size(), kMeasurementsKept);
  EXPECT_EQ(history[key].back(), (Measurement{december(20), 20}));
  // A clock set back drops what now lies in the future.
  addMeasurement(history, key, {december(15, 13), 7});
  EXPECT_EQ(history[key].back(), (Measurement{december(15, 13), 7}));
  // The 16th to the 20th are gone. Noon of the 15th is that day's first measurement, so 13 o'clock
  // is added after it and does not replace it.
  EXPECT_EQ(history[key][history[key].size() - 2].time, december(15));
}

TEST(GrowthHistory, TheChangeIsSinceTheNewestMeasurementADayOldAndAtLeastOneMegabyte) {
  GrowthHistory history;
  const std::string key = driveGrowthKey("/media/ann/Backup");
  addMeasurement(history, key, {december(1), 5'000'000'000});
  addMeasurement(history, key, {december(3), 6'200'000'000});
  addMeasurement(history, key, {december(4, 1), 9'000'000'000});
  const struct {
    WallTime now;
    std::int64_t bytes;
    std::optional<std::int64_t> change;
    WallTime since;
  } cases[] = {
      {december(4, 13), 7'400'000'000, 1'200'000'000, december(3)},  // the 4th's is not a day old, the 3rd's is
      {december(3, 11), 4'700'000'000, -300'000'000, december(1)},
      {december(4, 13), 6'200'999'999, std::nullopt, {}},           // under a megabyte
      {december(4, 13), 6'199'000'000, -1'000'000, december(3)},
      {december(1, 13), 9'000'000'000, std::nullopt, {}},           // nothing a day old
      {december(4, 13), -1, std::nullopt, {}},                       // not measured now
  };
  for (const auto& c : cases) {
    // In the first row the entry of 4 December, 1 o'clock, is 12 hours old and is passed over for
    // the one of the 3rd, 25 hours old: 7.4 less 6.2 billion is 1.2 billion. The limit of a
    // megabyte is exact in both directions: 999'999 bytes more is no change, 1'000'000 less is
    // one.
    auto growth = growthSince(previousMeasurement(history, key, c.now), c.bytes);
    ASSERT_EQ(growth.has_value(), c.change.has_value()) << c.bytes;
    if (growth) {
      EXPECT_EQ(growth->change, *c.change);
      EXPECT_EQ(growth->since, c.since);
    }
  }
  EXPECT_FALSE(previousMeasurement(history, categoryGrowthKey("npm"), december(9)));
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The day is written in local time, so the zone must be fixed first: in a zone 12 hours ahead of
  // UTC this noon would already be 4 Dec.
  EXPECT_EQ(growthText({1'200'000'000, december(3)}), "+1.2 GB since 3 Dec");
  // The sign is the Unicode minus U+2212, not a hyphen.
  EXPECT_EQ(growthText({-300'000'000, december(3)}), "\u2212300 MB since 3 Dec");
}

TEST(GrowthHistory, ItsTextGivesBackEveryKeyByteForByteAndRefusesAnythingElse) {
  GrowthHistory history;
  // The line feed, the quote and the backslash would break a format with one quoted key per line
  // if they were written raw. \xff is not valid UTF-8 and must still come back as the same byte.
  addMeasurement(history, buildLocationGrowthKey("/home/ann/odd \xff\nname\"\\"), {december(2), 42});
  addMeasurement(history, categoryGrowthKey("npm"), {december(2), 0});
  addMeasurement(history, categoryGrowthKey("npm"), {december(3), 9});
  const std::string text = historyText(history);
  EXPECT_EQ(parseHistory(text), history);
  // A header alone is a valid, empty history. Text without the header is refused, even when it is
  // empty.
  EXPECT_EQ(parseHistory("orvane growth 1\n"), GrowthHistory{});

  const std::string good = "orvane growth 1\n\"category npm\" 1796256000 5\n";
  ASSERT_TRUE(parseHistory(good));
  // Each text breaks one rule: no header, another format number, no final line feed (as after a
  // write cut short), a key without quotes, a negative size, a time out of range, a time without
  // its size, and a key given twice.
  for (const std::string& damaged : {
           std::string(""), std::string("orvane growth 2\n"), good.substr(0, good.size() - 1),
           std::string("orvane growth 1\ncategory npm 1796256000 5\n"),
           std::string("orvane growth 1\n\"category npm\" 1796256000 -5\n"),
           std::string("orvane growth 1\n\"category npm\" 99999999999999 5\n"),
           std::string("orvane growth 1\n\"category npm\" 1796256000 5 6\n"),
           std::string("orvane growth 1\n\"category npm\" 1796256000 5\n\"category npm\" 1796000000 5\n"),
       })
    EXPECT_FALSE(parseHistory(damaged)) << damaged;
}

TEST(GrowthHistory, AMeasurementIsDueWhenTheKeysNewestIsAnHourOldOrInTheFuture) {
  GrowthHistory history;
  const std::string key = driveGrowthKey("/");
  addMeasurement(history, key, {december(3, 10), 100});
  const struct {
    std::string key;
    Measurement measurement;
    bool due;
  } cases[] = {
      {key, {december(3, 10) + std::chrono::minutes(59), 900'000'000}, false},  // even a big change waits
      {key, {december(3, 11), 100}, true},
      {key, {december(3, 9), 100}, true},                   // a clock set back
      {driveGrowthKey("/media/b"), {december(3, 10), 5}, true},  // nothing kept yet
      {driveGrowthKey("/media/b"), {december(3, 10), -1}, false},  // not measured
  };
  // The limit is inclusive: 59 minutes is too early, 60 is due. An earlier time is due as well, or
  // a clock set back would stop all recording until it caught up with the kept entry.
  for (const auto& c : cases) EXPECT_EQ(measurementDue(history, c.key, c.measurement), c.due) << c.key;
}

TEST(GrowthRecorder, WritesOnlyWhatIsDueAndGivesEachKeyItsMeasurementADayOld) {
  const GrowthStore store(appendComponent(processHome(), "growth-recorded"));
  GrowthRecorder recorder(store);
  const std::string drive = driveGrowthKey("/");
  const std::string npm = categoryGrowthKey("npm");
  EXPECT_TRUE(recorder.record({{drive, 100}}, december(1)).empty());
  const auto written = statPath(store.file());
  ASSERT_TRUE(written);
  // Within the hour: nothing written (the file is the same one), still nothing a day old.
  EXPECT_TRUE(recorder.record({{drive, 5'000'000}}, december(1) + std::chrono::minutes(30)).empty());
  // An atomic write puts a new file in place of the old one, so the same inode shows that the file
  // was left alone.
  EXPECT_EQ(statPath(store.file())->inode, written->inode);
  // A day on: both keys written at once; the drive's previous is the first measurement.
  const auto previous = recorder.record({{drive, 2'000'000}, {npm, 7}}, december(2, 13));
  // npm is missing from the result because it had no measurement before this call; its 7 is only
  // stored for later.
  EXPECT_EQ(previous, (std::map<std::string, Measurement>{{drive, {december(1), 100}}}));
  // 2'000'000 less 100 is 1'999'900, which is over the megabyte needed for a change and rounds to
  // 2 MB.
  EXPECT_EQ(changeText(previous.at(drive), 2'000'000), "+2 MB since 1 Dec");
  std::ostringstream log;
  EXPECT_EQ(store.read(log).at(npm), (std::vector<Measurement>{{december(2, 13), 7}}));
  // What another run wrote meanwhile is kept, not overwritten from memory.
  ASSERT_TRUE(writeAtomically(store.file(), historyText({{categoryGrowthKey("pip"), {{december(2), 3}}}})));
  // A day later the drive is due again, so this call does write. The pip key exists only on disk,
  // so it survives only if the file is read again first.
  recorder.record({{drive, 2'000'000}}, december(3, 13));
  EXPECT_TRUE(store.read(log).contains(categoryGrowthKey("pip")));
  EXPECT_EQ(log.str(), "");
}

TEST(GrowthStore, KeepsWhatEachRunMeasuredAndTellsTheRunWhatCameBefore) {
  const GrowthStore store(appendComponent(processHome(), "growth-kept"));
  std::ostringstream log;
  EXPECT_TRUE(store.record({{categoryGrowthKey("npm"), 10}}, december(1), log).empty());
  // The result is the history as it was before this run: npm has only its 10 from the 1st, while
  // the drive's 5 is already in the file.
  const GrowthHistory before = store.record({{categoryGrowthKey("npm"), 20}, {driveGrowthKey("/"), 5}}, december(2), log);
  EXPECT_EQ(before.at(categoryGrowthKey("npm")), (std::vector<Measurement>{{december(1), 10}}));
  EXPECT_EQ(store.read(log).at(driveGrowthKey("/")), (std::vector<Measurement>{{december(2), 5}}));
  EXPECT_EQ(log.str(), "");
  EXPECT_FALSE(existence(store.file() + ".damaged").exists);
}

TEST(GrowthStore, ADamagedFileIsSetAsideWithALineAndTodaysMeasurementIsKept) {
  const GrowthStore store(appendComponent(processHome(), "growth-damaged"));
  // The header is right but the line has no numbers. One bad line makes the whole file count as
  // damaged, so nothing comes back as earlier history.
  ASSERT_TRUE(writeAtomically(store.file(), "orvane growth 1\n\"category npm\" garbage\n"));
  std::ostringstream log;
  EXPECT_TRUE(store.record({{categoryGrowthKey("npm"), 20}}, december(5), log).empty());
  EXPECT_NE(log.str().find("is damaged"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("growth-damaged.damaged"), std::string::npos) << log.str();
  EXPECT_EQ(*readWholeFile(store.file() + ".damaged"), "orvane growth 1\n\"category npm\" garbage\n");
  EXPECT_EQ(store.read(log).at(categoryGrowthKey("npm")), (std::vector<Measurement>{{december(5), 20}}));

  // A second damaged file never replaces the first one set aside.
  ASSERT_TRUE(writeAtomically(store.file(), "junk"));
  // Nothing is measured here, yet record still reads the file and so sets the junk aside.
  store.record({}, december(6), log);
  EXPECT_TRUE(existence(store.file() + ".damaged-2").exists);
  // Something that is not a file at all is set aside too, never read.
  std::filesystem::remove(store.file());
  // This makes a folder at the very path where the store expects its file.
  ASSERT_TRUE(createFolders(store.file()));
  EXPECT_TRUE(store.read(log).empty());
  EXPECT_TRUE(existence(store.file() + ".damaged-3").isDirectory);
}

}  // namespace
}  // namespace orvane
