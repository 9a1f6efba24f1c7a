#include "cleanup/action_log.h"

#include <ctime>
#include <mutex>

#include "core/file_system.h"
#include "core/json_text.h"
#include "core/locations.h"
#include "core/paths.h"

namespace orvane {
namespace {

std::mutex& logLock() {
  static std::mutex lock;
  return lock;
}

std::optional<std::string> failure(const FsError& error) {
  return "Could not write the local action record: " + error.description;
}

}  // namespace

std::string isoTimestamp(WallTime time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

std::string ActionLog::logPath() { return appendComponent(processHome(), "Library/Logs/Orvane.log"); }

std::string ActionLog::previousPath() { return logPath() + ".previous"; }

std::string ActionLog::record(std::string_view action, std::int64_t bytes, std::string_view path,
                              std::string_view note, WallTime time) {
  // Keys in sorted order; "/" escaped as "\/" as the platform's serializer writes it.
  return "{\"action\":" + jsonString(action, true) + ",\"bytes\":" + std::to_string(bytes) +
         ",\"note\":" + jsonString(note, true) + ",\"path\":" + jsonString(path, true) +
         ",\"time\":" + jsonString(isoTimestamp(time), true) + "}";
}

std::optional<std::string> ActionLog::write(std::string_view action, std::int64_t bytes,
                                            const std::optional<std::string>& location, std::string_view note,
                                            const Clock& clock) {
  std::lock_guard guard(logLock());
  const std::string line =
      record(action, bytes, location ? pathText(*location) : std::string(), note, clock.now()) + "\n";
  const std::string log = logPath();

  if (auto created = createFolders(std::string(parentPath(log))); !created) return failure(created.error());

  auto size = itemSize(log);
  if (!size && size.error().code == ENOENT) {
    if (auto written = writeAtomically(log, line); !written) return failure(written.error());
    return std::nullopt;
  }
  if (size && size.value() > kRotationThreshold) {
    auto content = readWholeFile(log);
    if (!content) return failure(content.error());
    if (auto moved = writeAtomically(previousPath(), content.value()); !moved) return failure(moved.error());
    if (auto emptied = writeAtomically(log, ""); !emptied) return failure(emptied.error());
  }
  if (auto appended = appendAndSync(log, line); !appended) return failure(appended.error());
  return std::nullopt;
}

}  // namespace orvane
