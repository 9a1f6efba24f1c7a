#pragma once

// Reading the action log back, for people and scripts that want to know what was moved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace orvane {

struct LogRecord {
  std::string time;
  std::string action;
  std::int64_t bytes = 0;
  std::string path;  // the exact bytes that were written
  std::string note;
  std::string item = {};  // the moved item's identity; empty where none was written


  friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// One line as ActionLog writes it; nothing for any other text.
std::optional<LogRecord> parseLogRecord(std::string_view line);

// The last `count` records, oldest first, from the previous log and the current one. Lines
// that are not records are passed over; a log that was never written gives no records.
Result<std::vector<LogRecord>> lastLogRecords(std::size_t count);

}  // namespace orvane
