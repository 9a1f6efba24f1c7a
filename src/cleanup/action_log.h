#pragma once

// The local record of what the program did to the user's files: one JSON line per record in
// Library/Logs/Orvane.log inside the program's own data folder. Writes from every thread are
// serialized; each call returns once its own line is on disk or has failed.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/file_lock.h"
#include "core/result.h"

namespace orvane {

namespace actions {
inline constexpr std::string_view moveIntent = "MOVE_INTENT";
inline constexpr std::string_view trashed = "TRASHED";
inline constexpr std::string_view blockedOrFailed = "BLOCKED_OR_FAILED";
inline constexpr std::string_view loginItem = "LOGIN ITEM";
// Starts the records of one cleanup, so its moves can be put back together.
inline constexpr std::string_view cleanup = "CLEANUP";
inline constexpr std::string_view restoreIntent = "RESTORE_INTENT";
inline constexpr std::string_view restored = "RESTORED";
}  // namespace actions

class ActionLog {
 public:
  static constexpr std::int64_t kRotationThreshold = 2'000'000;
  // How long a write or a read waits for another process to finish with the log.
  static constexpr std::chrono::seconds kLockPatience{5};

  // Appends one record; nothing means it is on disk, otherwise the sentence saying why not.
  // `item` is the moved item's identity (moved_identity.h), written only when given.
  static std::optional<std::string> write(std::string_view action, std::int64_t bytes,
                                          const std::optional<std::string>& location, std::string_view note,
                                          const Clock& clock = systemClock(), std::string_view item = {});

  static std::string logPath();
  static std::string previousPath();
  // The lock file every process holds while it appends to or rotates the log.
  static std::string lockPath();
  // Takes the log's lock, waiting at most kLockPatience; still held elsewhere, the error says
  // the log is busy.
  static Result<FileLock> takeLock(FileLock::Kind kind);
  // Opens the log (or its previous generation) without blocking and without following a link;
  // the descriptor, or an error when the path is not a regular file.
  static Result<int> openLog(const std::string& path, int flags);

  // The record as written, without its line feed.
  static std::string record(std::string_view action, std::int64_t bytes, std::string_view path,
                            std::string_view note, WallTime time, std::string_view item = {});
};

// The time in the ISO 8601 internet form, UTC, whole seconds: 2026-12-16T09:30:00Z.
std::string isoTimestamp(WallTime time);

}  // namespace orvane
