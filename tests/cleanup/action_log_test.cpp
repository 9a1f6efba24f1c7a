/*
 * Runs the action log against real files: one JSON line per record, rotation of a log that has
 * grown too large into a single previous generation, and reading the last records back across
 * both. Further tests put obstacles in its way, such as a file in place of the folder, a FIFO, a
 * link or a held lock, and expect an error sentence instead of a hang or a changed file. The
 * fixture removes the Library folder around each test, so a test that plants a log must create the
 * folder first. Single-writer tests use a fixed clock so that whole lines can be compared; the
 * concurrent ones use the system clock and check counts and order.
 */
#include "cleanup/action_log.h"
#include "cleanup/action_log_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <thread>

#include "core/file_descriptor.h"
#include "core/file_lock.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "support/child_processes.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

class ActionLogTest : public ::testing::Test {
 protected:
  // Cleared before as well as after, since a test that ends the process never reaches TearDown.
  void SetUp() override { fs::remove_all(appendComponent(processHome(), "Library")); }
  void TearDown() override { fs::remove_all(appendComponent(processHome(), "Library")); }

  // Only for files the test expects to exist: the result is taken without a check.
  static std::string contents(const std::string& path) { return readWholeFile(path).value(); }

  // 2026-12-16T09:30:00Z
  SettableClock clock{WallTime(std::chrono::seconds(1797413400))};
};

TEST_F(ActionLogTest, TheFirstWriteCreatesTheFolderAndOneLine) {
  // The result is the error sentence, so nullopt means the record was written.
  EXPECT_EQ(ActionLog::write(actions::moveIntent, 42, std::string("/Users/a/x"), "", clock), std::nullopt);
  // The keys are in alphabetical order and each slash is escaped. The comparison covers the whole
  // file, so it also proves that nothing else was written.
  EXPECT_EQ(contents(ActionLog::logPath()),
            "{\"action\":\"MOVE_INTENT\",\"bytes\":42,\"note\":\"\",\"path\":\"\\/Users\\/a\\/x\","
            "\"time\":\"2026-12-16T09:30:00Z\"}\n");
  EXPECT_EQ(ActionLog::logPath(), processHome() + "/Library/Logs/Orvane.log");
}

TEST_F(ActionLogTest, RecordsWithoutALocationAndWithUnusualBytes) {
  // A missing location is written as an empty path, not left out, and the unknown size stays -1.
  ASSERT_EQ(ActionLog::write(actions::loginItem, -1, std::nullopt, "Permission denied.", clock), std::nullopt);
  ASSERT_EQ(ActionLog::write(actions::blockedOrFailed, -1, std::string("/h/bad\xFF\nname\"\\"),
                             "Recently changed: caf\u00E9.", clock),
            std::nullopt);
  // The byte FF is not valid UTF-8, so it is written as the lone surrogate DC00 + FF = DCFF, which
  // keeps the original byte recoverable. The valid accented letter stays as it is. The newline in
  // the name is escaped, so the record still takes one line.
  EXPECT_EQ(contents(ActionLog::logPath()),
            "{\"action\":\"LOGIN ITEM\",\"bytes\":-1,\"note\":\"Permission denied.\",\"path\":\"\","
            "\"time\":\"2026-12-16T09:30:00Z\"}\n"
            "{\"action\":\"BLOCKED_OR_FAILED\",\"bytes\":-1,\"note\":\"Recently changed: caf\u00E9.\","
            "\"path\":\"\\/h\\/bad\\udcff\\nname\\\"\\\\\",\"time\":\"2026-12-16T09:30:00Z\"}\n");
}

TEST_F(ActionLogTest, RotatesOnlyAboveTheThreshold) {
  ASSERT_TRUE(createFolders(std::string(parentPath(ActionLog::logPath()))));
  // A log of exactly the threshold is not rotated, even though the new line takes it past: what
  // counts is the size before the write. The filler has no newline, so the record follows it
  // directly.
  const std::string exactly(ActionLog::kRotationThreshold, 'a');
  ASSERT_TRUE(writeAtomically(ActionLog::logPath(), exactly));
  ASSERT_EQ(ActionLog::write(actions::trashed, 1, std::nullopt, "", clock), std::nullopt);
  EXPECT_FALSE(existence(ActionLog::previousPath()).exists);
  const auto line = ActionLog::record(actions::trashed, 1, "", "", clock.now()) + "\n";
  EXPECT_EQ(contents(ActionLog::logPath()), exactly + line);

  // One byte more and the log moves aside whole, replacing the older generation, and the new
  // record begins a fresh log.
  const std::string oneMore(ActionLog::kRotationThreshold + 1, 'b');
  ASSERT_TRUE(writeAtomically(ActionLog::previousPath(), "older generation"));
  ASSERT_TRUE(writeAtomically(ActionLog::logPath(), oneMore));
  ASSERT_EQ(ActionLog::write(actions::trashed, 2, std::nullopt, "", clock), std::nullopt);
  EXPECT_EQ(contents(ActionLog::previousPath()), oneMore);
  EXPECT_EQ(contents(ActionLog::logPath()),
            "{\"action\":\"TRASHED\",\"bytes\":2,\"note\":\"\",\"path\":\"\",\"time\":\"2026-12-16T09:30:00Z\"}\n");
}

TEST_F(ActionLogTest, TheLastRecordsReadBackOldestFirstAcrossTheRotatedLog) {
  // No log at all is an empty success, not an error.
  EXPECT_TRUE(lastLogRecords(5).value().empty()) << "a log never written has no records";
  ASSERT_TRUE(createFolders(std::string(parentPath(ActionLog::logPath()))));
  // The second line is not a record; it is passed over without failing the read or counting as one
  // of the three expected below.
  ASSERT_TRUE(writeAtomically(ActionLog::previousPath(),
                              ActionLog::record(actions::moveIntent, 7, "/old", "", clock.now()) + "\nnot a record\n"));
  ASSERT_EQ(ActionLog::write(actions::trashed, 7, std::string("/h/bad\xFF\nname"), "moved", clock), std::nullopt);
  ASSERT_EQ(ActionLog::write(actions::loginItem, -1, std::nullopt, "Permission denied.", clock), std::nullopt);

  auto all = lastLogRecords(10);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 3u);
  EXPECT_EQ((*all)[0].path, "/old");
  EXPECT_EQ((*all)[1].action, "TRASHED");
  // The raw byte and the newline come back exactly as they were given, undoing the escapes of the
  // written line.
  EXPECT_EQ((*all)[1].path, "/h/bad\xFF\nname");
  EXPECT_EQ((*all)[1].bytes, 7);
  EXPECT_EQ((*all)[1].note, "moved");
  EXPECT_EQ((*all)[1].time, "2026-12-16T09:30:00Z");
  EXPECT_EQ((*all)[2].bytes, -1);

  // The limit keeps the newest records but still returns them oldest first: of three records,
  // asking for two drops "/old".
  auto last = lastLogRecords(2);
  ASSERT_EQ(last->size(), 2u);
  EXPECT_EQ((*last)[0].action, "TRASHED");
  EXPECT_EQ(lastLogRecords(0)->size(), 0u);

  // The moved item's identity is a key of its own, sorted among the others and read back; a
  // record without it (an earlier version's) reads with none.
  const std::string withItem = ActionLog::record(actions::trashed, 3, "/a", "n", clock.now(), "device=1 inode=2");
  EXPECT_EQ(withItem, "{\"action\":\"TRASHED\",\"bytes\":3,\"item\":\"device=1 inode=2\",\"note\":\"n\",\"path\":\"\\/a\","
                      "\"time\":\"2026-12-16T09:30:00Z\"}");
  EXPECT_EQ(parseLogRecord(withItem).value().item, "device=1 inode=2");
  EXPECT_EQ(parseLogRecord(ActionLog::record(actions::trashed, 3, "/a", "n", clock.now())).value().item, "");

  // Unlike the item, the time is required. The next two lines show that a number given as a string
  // and text after the closing brace are refused as well.
  EXPECT_EQ(parseLogRecord(R"({"action":"X","bytes":1,"note":"","path":""})"), std::nullopt) << "no time";
  EXPECT_EQ(parseLogRecord(R"({"action":"X","bytes":"1","note":"","path":"","time":""})"), std::nullopt);
  EXPECT_EQ(parseLogRecord(R"({"action":"X","bytes":1,"note":"","path":"","time":""} trailing)"), std::nullopt);
}

TEST_F(ActionLogTest, AnUnwritableLogFolderGivesTheErrorSentenceAndChangesNothing) {
  // A file where the Logs folder should be: no user, root included, can write below it.
  const std::string logs(parentPath(ActionLog::logPath()));
  // Creates only the parent of the Logs folder, so that a file can take the folder's place.
  ASSERT_TRUE(createFolders(std::string(parentPath(logs))));
  ASSERT_TRUE(writeAtomically(logs, "not a folder"));
  // The second attempt shows that the first failure left nothing behind that changes the outcome.
  for (int i = 0; i < 2; ++i) {
    auto error = ActionLog::write(actions::moveIntent, 1, std::string("/x"), "", clock);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->starts_with("Could not write the local action record: ")) << *error;
  }
  EXPECT_EQ(contents(logs), "not a folder");
}

TEST_F(ActionLogTest, WritersOnManyThreadsNeverInterleave) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 25; ++i)
        EXPECT_EQ(ActionLog::write(actions::trashed, i, "/thread/" + std::to_string(t), "note", systemClock()),
                  std::nullopt);
    });
  for (auto& writer : writers) writer.join();
  std::string log = contents(ActionLog::logPath());
  // 4 threads of 25 records each make 100 lines.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 100);
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    std::string line = log.substr(start, end - start);
    // The count alone would miss two records mixed within their lines, so each line must also
    // begin and end as one record does.
    EXPECT_TRUE(line.starts_with("{\"action\":\"TRASHED\"") && line.ends_with("Z\"}")) << line;
    start = end + 1;
  }
}

// Every record of both generations, oldest first.
std::vector<LogRecord> everyRecord() {
  std::vector<LogRecord> records;
  // The previous generation comes first because its records are older. Either file may be absent,
  // as the previous one is until the first rotation.
  for (const std::string& file : {ActionLog::previousPath(), ActionLog::logPath()}) {
    auto content = readWholeFile(file);
    if (!content) continue;
    std::string_view text = *content;
    // Takes one line at a time off the front of the view, which points into content. Text after
    // the last newline is not a finished line and is left out, and a line that does not parse,
    // such as filler, is skipped.
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
      if (auto record = parseLogRecord(text.substr(0, end))) records.push_back(*record);
  }
  return records;
}

TEST_F(ActionLogTest, WritersInSixProcessesLoseNoRecordCreatingOrRotatingTheLog) {
  constexpr int kWriters = 6, kRecords = 60;
  const struct {
    const char* name;
    std::size_t before;  // bytes of older lines in the log when the writers start
  } cases[] = {{"creating the log", 0}, {"crossing the rotation", ActionLog::kRotationThreshold - 10'000}};
  // The 6 writers add 360 lines of just under 100 bytes, about 35'000 bytes in all. The 10'000
  // bytes left in the second case therefore run out partway, and the rotation happens while all of
  // them may be writing.
  for (const auto& c : cases) {
    fs::remove_all(appendComponent(processHome(), "Library"));
    if (c.before > 0) {
      ASSERT_TRUE(createFolders(std::string(parentPath(ActionLog::logPath()))));
      // The filler and its newline make exactly the wanted size, and the newline lets the first
      // record start on a line of its own.
      ASSERT_TRUE(writeAtomically(ActionLog::logPath(), std::string(c.before - 1, 'o') + "\n"));
    }
    // A child reports a failed write through its result, since an expectation that failed in
    // another process would not be counted in this one.
    ASSERT_TRUE(test::runInChildren(kWriters, [](int writer) {
      for (int i = 0; i < kRecords; ++i)
        if (ActionLog::write(actions::moveIntent, i, "/writer/" + std::to_string(writer), "", systemClock()))
          return 1;
      return 0;
    })) << c.name;

    std::map<std::string, std::vector<std::int64_t>> seen;
    // Each writer has its own path, so grouping by path separates the writers again.
    for (const LogRecord& record : everyRecord()) seen[record.path].push_back(record.bytes);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kWriters)) << c.name;
    for (const auto& [path, numbers] : seen) {
      // Each writer numbered its records 0 to 59 in the bytes field. A lost, repeated or reordered
      // record in either generation makes its list differ.
      std::vector<std::int64_t> expected(kRecords);
      std::iota(expected.begin(), expected.end(), 0);
      EXPECT_EQ(numbers, expected) << c.name << ": " << path;
    }
    // Shows that the second case really rotated and that the first did not.
    EXPECT_EQ(existence(ActionLog::previousPath()).exists, c.before > 0) << c.name;
  }
}

TEST_F(ActionLogTest, AHugeSparseLogOrAFifoIsAClearErrorNeverACrashOrAHang) {
  const std::string log = ActionLog::logPath();
  ASSERT_TRUE(createFolders(std::string(parentPath(log))));
  // 8 << 30 bytes is 8 GiB, too much to read whole just for the last few lines.
  constexpr off_t kHuge = 8LL << 30;

  // A huge log whose last line is a record: reading costs what the last records cost.
  {
    FileDescriptor file{::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
    // Growing the file this way writes no data: the gap reads as zero bytes and takes almost no
    // disk space.
    ASSERT_EQ(::ftruncate(file.fd, kHuge), 0);
    // The leading newline ends the long run of zeros, so the record stands on a line of its own.
    // The zeros form a line that is no record, which is why one record is expected below.
    const std::string line = "\n" + ActionLog::record(actions::trashed, 5, "/last", "", clock.now()) + "\n";
    ASSERT_EQ(::pwrite(file.fd, line.data(), line.size(), kHuge), static_cast<ssize_t>(line.size()));
  }
  auto last = lastLogRecords(20);
  ASSERT_TRUE(last) << last.error().description;
  ASSERT_EQ(last->size(), 1u);
  EXPECT_EQ((*last)[0].path, "/last");

  // Writing rotates it away without reading it.
  ASSERT_EQ(ActionLog::write(actions::moveIntent, 1, std::string("/next"), "", clock), std::nullopt);
  // The size is above 8 GiB because the planted line was written after the gap; the file was moved
  // aside whole.
  EXPECT_GT(itemSize(ActionLog::previousPath()).value(), kHuge);
  auto after = lastLogRecords(20);
  ASSERT_TRUE(after);
  // One record comes from each generation: "/last" from the huge file and "/next" from the new
  // log.
  ASSERT_EQ(after->size(), 2u);
  EXPECT_EQ((*after)[1].path, "/next");

  // A FIFO nobody reads in the log's place: an error at once, for writing and for reading.
  fs::remove(log);
  // An ordinary open for writing would wait here until some process opened the FIFO for reading,
  // so a hang would show as a test that never ends.
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  auto error = ActionLog::write(actions::moveIntent, 1, std::string("/x"), "", clock);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "Could not write the local action record: The action log is not a regular file.");
  // The previous generation still holds "/last", but the read fails rather than return only part
  // of the history.
  auto read = lastLogRecords(20);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().description, "The action log is not a regular file.");
}

TEST_F(ActionLogTest, ALogThatIsALinkIsRefusedAndItsTargetNeverWritten) {
  const std::string log = ActionLog::logPath();
  ASSERT_TRUE(createFolders(std::string(parentPath(log))));
  const std::string elsewhere = appendComponent(processHome(), "Library/elsewhere");
  // A valid record, so a read that followed the link would succeed and give itself away.
  const std::string before = ActionLog::record(actions::trashed, 5, "/kept", "", clock.now()) + "\n";
  ASSERT_TRUE(writeAtomically(elsewhere, before));
  // One target is a regular file and the other a device that would accept the write and lose it;
  // the log is refused for being a link, whatever it points to.
  for (const std::string& target : {elsewhere, std::string("/dev/null")}) {
    // Removes the link of the pass before, not its target; in the first pass there is nothing to
    // remove.
    fs::remove(log);
    fs::create_symlink(target, log);
    auto error = ActionLog::write(actions::moveIntent, 1, std::string("/x"), "", clock);
    ASSERT_TRUE(error) << target;
    EXPECT_EQ(*error, "Could not write the local action record: The action log is not a regular file.");
    auto read = lastLogRecords(20);
    ASSERT_FALSE(read) << target;
    EXPECT_EQ(read.error().description, "The action log is not a regular file.");
    // The link is left in place, not replaced by a new log.
    EXPECT_TRUE(fs::is_symlink(log));
  }
  EXPECT_EQ(contents(elsewhere), before);
}

TEST_F(ActionLogTest, ALockHeldElsewhereMakesTheLogBusyAfterABoundedWait) {
  ASSERT_EQ(ActionLog::write(actions::trashed, 5, std::string("/before"), "", clock), std::nullopt);
  const std::string before = contents(ActionLog::logPath());
  const std::string busy = "The action log is busy: another process has held it for 5 seconds.";
  {
    // A second open file description conflicts with this one as another process's would.
    auto held = FileLock::take(ActionLog::lockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
    ASSERT_TRUE(held);
    const auto start = std::chrono::steady_clock::now();
    auto error = ActionLog::write(actions::moveIntent, 1, std::string("/x"), "", clock);
    // The writer must keep trying for the whole patience and not give up at the first refusal.
    EXPECT_GE(std::chrono::steady_clock::now() - start, ActionLog::kLockPatience);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Could not write the local action record: " + busy);
    // Reading needs the lock too, so it reports the same sentence, without the prefix that writing
    // adds.
    auto read = lastLogRecords(20);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().description, busy);
  }
  EXPECT_EQ(contents(ActionLog::logPath()), before);
  // Released, the log is written and read again at once.
  EXPECT_EQ(ActionLog::write(actions::moveIntent, 1, std::string("/x"), "", clock), std::nullopt);
  // These are "/before" and the write just made. A third record would mean that the refused write
  // had gone in after all.
  EXPECT_EQ(lastLogRecords(20)->size(), 2u);
}

}  // namespace
}  // namespace orvane
