#include "cleanup/action_log_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "cleanup/action_log.h"
#include "core/file_descriptor.h"
#include "core/file_lock.h"
#include "core/json_text.h"

namespace orvane {
namespace {

void skipSpaces(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  skipSpaces(text, pos);
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

std::optional<std::int64_t> readInteger(std::string_view text, std::size_t& pos) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  pos = static_cast<std::size_t>(end - text.data());
  return value;
}

}  // namespace

std::optional<LogRecord> parseLogRecord(std::string_view line) {
  LogRecord record;
  bool seen[5] = {};
  std::size_t pos = 0;
  if (!expect(line, pos, '{')) return std::nullopt;
  for (;;) {
    skipSpaces(line, pos);
    auto key = readJsonString(line, pos);
    if (!key || !expect(line, pos, ':')) return std::nullopt;
    skipSpaces(line, pos);
    if (*key == "bytes") {
      auto bytes = readInteger(line, pos);
      if (!bytes) return std::nullopt;
      record.bytes = *bytes;
      seen[0] = true;
    } else {
      auto value = readJsonString(line, pos);
      if (!value) return std::nullopt;
      if (*key == "time") record.time = std::move(*value), seen[1] = true;
      else if (*key == "action") record.action = std::move(*value), seen[2] = true;
      else if (*key == "path") record.path = std::move(*value), seen[3] = true;
      else if (*key == "note") record.note = std::move(*value), seen[4] = true;
      else if (*key == "item") record.item = std::move(*value);
    }
    skipSpaces(line, pos);
    if (expect(line, pos, '}')) break;
    if (!expect(line, pos, ',')) return std::nullopt;
  }
  skipSpaces(line, pos);
  if (pos != line.size()) return std::nullopt;
  for (bool present : seen)
    if (!present) return std::nullopt;
  return record;
}

namespace {

// No record the program writes comes near this; a longer line is passed over unread.
constexpr std::size_t kLongestRecord = 256 * 1024;
constexpr std::size_t kChunk = 64 * 1024;

// The last `count` records of one file, newest first, appended to `newestFirst`. Reads
// backwards from the end a chunk at a time and stops once it has them, so a huge file costs
// what its last records cost; it never looks further back than `count` of the longest records.
Status lastRecordsOf(const std::string& path, std::size_t count, std::vector<LogRecord>& newestFirst) {
  if (count == 0) return Done{};
  auto opened = ActionLog::openLog(path, O_RDONLY);
  if (!opened) return opened.error().isNoSuchFile() ? Status(Done{}) : Status(opened.error());
  FileDescriptor file{opened.value()};
  struct stat s;
  if (::fstat(file.fd, &s) != 0) return FsError::fromErrno(errno);

  const std::size_t wanted = newestFirst.size() + count;
  std::uint64_t budget = 0;
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(count) + 1, kLongestRecord, &budget)) budget = UINT64_MAX;
  std::string line;  // the end of the line being read, in file order
  bool tooLong = false;
  auto finishLine = [&] {
    if (!tooLong)
      if (auto record = parseLogRecord(line)) newestFirst.push_back(std::move(*record));
    line.clear();
    tooLong = false;
  };
  auto addToLine = [&](std::string_view part) {
    if (tooLong) return;
    if (line.size() + part.size() > kLongestRecord) {
      tooLong = true;
      line.clear();
      return;
    }
    line.insert(0, part);
  };

  std::vector<char> buffer(kChunk);
  std::uint64_t position = static_cast<std::uint64_t>(s.st_size), scanned = 0;
  while (position > 0 && newestFirst.size() < wanted && scanned < budget) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, position));
    position -= size;
    ssize_t got = ::pread(file.fd, buffer.data(), size, static_cast<off_t>(position));
    if (got < 0) {
      if (errno == EINTR) {
        position += size;
        continue;
      }
      return FsError::fromErrno(errno);
    }
    if (static_cast<std::size_t>(got) != size) return FsError::fromErrno(EIO);  // the file shrank under us
    scanned += size;
    std::string_view chunk(buffer.data(), size);
    for (std::size_t end = chunk.size(); end > 0 && newestFirst.size() < wanted;) {
      const std::size_t newline = chunk.rfind('\n', end - 1);
      if (newline == std::string_view::npos) {
        addToLine(chunk.substr(0, end));
        break;
      }
      addToLine(chunk.substr(newline + 1, end - newline - 1));
      finishLine();
      end = newline;
    }
  }
  if (position == 0 && newestFirst.size() < wanted) finishLine();  // the file's first line
  return Done{};
}

}  // namespace

Result<std::vector<LogRecord>> lastLogRecords(std::size_t count) {
  // Shared with other readers, never beside a rotation. Held elsewhere for too long, the log is
  // busy; without a usable lock file (no log yet) it reads as it is.
  auto lock = ActionLog::takeLock(FileLock::Kind::shared);
  if (!lock && lock.error().code == EWOULDBLOCK) return lock.error();
  std::vector<LogRecord> newestFirst;
  if (auto read = lastRecordsOf(ActionLog::logPath(), count, newestFirst); !read) return read.error();
  if (auto read = lastRecordsOf(ActionLog::previousPath(), count - newestFirst.size(), newestFirst); !read)
    return read.error();
  return std::vector<LogRecord>(newestFirst.rbegin(), newestFirst.rend());
}

}  // namespace orvane
