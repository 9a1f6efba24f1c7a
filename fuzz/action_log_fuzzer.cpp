// The action-log reader, fed any log: one left by another version, cut short by a crash, or
// edited by hand. The first byte is how many records are asked for; the rest is the log.
// `orvane-cli log` gives exactly the last records among the lines that are records, oldest
// first, and a record read and written again reads back the same, the moved item's identity too.

#include <algorithm>
#include <string>
#include <vector>

#include "cleanup/action_log.h"
#include "cleanup/action_log_reader.h"
#include "cleanup/moved_identity.h"
#include "core/file_system.h"
#include "core/paths.h"
#include "fuzz_support.h"

using namespace orvane;
using fuzz::require;

namespace {

// Every line that is a record, in file order: the reader's answer worked out line by line
// (fuzz inputs stay far below the longest line the reader takes).
std::vector<LogRecord> recordsOf(std::string_view log) {
  std::vector<LogRecord> records;
  for (std::size_t start = 0; start <= log.size();) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    if (auto record = parseLogRecord(log.substr(start, end - start))) records.push_back(*record);
    start = end + 1;
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t count = data[0];
  const std::string_view log = fuzz::bytesOf(data + 1, size - 1);

  const std::vector<LogRecord> all = recordsOf(log);
  for (const LogRecord& record : all) {
    const std::string line =
        ActionLog::record(record.action, record.bytes, record.path, record.note, WallTime(), record.item);
    auto again = parseLogRecord(line);
    require(again.has_value(), "a record written again reads back");
    again->time = record.time;
    require(*again == record, "a record written again reads back the same");
    if (auto identity = parseIdentity(record.item))
      require(parseIdentity(identityText(*identity)) == identity, "a moved item's identity written again reads back the same");
  }

  static const bool folder = static_cast<bool>(createFolders(std::string(parentPath(ActionLog::logPath()))));
  require(folder, "the log's folder can be made");
  fuzz::writeFile(ActionLog::logPath(), log);
  auto last = lastLogRecords(count);
  require(static_cast<bool>(last), "a log that is a regular file can be read");
  const std::size_t kept = std::min(count, all.size());
  require(last.value() == std::vector<LogRecord>(all.end() - static_cast<std::ptrdiff_t>(kept), all.end()),
          "the log gives exactly its last records, oldest first");
  return 0;
}
