#include "cleanup/action_log_reader.h"

#include <charconv>

#include "cleanup/action_log.h"
#include "core/file_system.h"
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

Result<std::vector<LogRecord>> lastLogRecords(std::size_t count) {
  std::vector<LogRecord> records;
  for (const std::string& file : {ActionLog::previousPath(), ActionLog::logPath()}) {
    auto content = readWholeFile(file);
    if (!content) {
      if (content.error().isNoSuchFile()) continue;
      return content.error();
    }
    std::string_view text = *content;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      if (auto record = parseLogRecord(text.substr(0, end))) records.push_back(std::move(*record));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
  }
  if (records.size() > count) records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(count));
  return records;
}

}  // namespace orvane
