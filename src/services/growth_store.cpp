/*
 * Reads and replaces the history file as a whole. Recording takes the lock, reads the file afresh,
 * adds the measurements and writes the result, so the lock spans the full cycle and a run builds
 * on what the last one wrote. Callers get a history either way; trouble is told only on the log.
 */
#include "services/growth_store.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <ostream>

#include "core/file_lock.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "core/shown_path.h"

namespace orvane {
namespace {

// Ten measurements of a thousand keys take well under this.
constexpr std::size_t kFileLimit = 4 * 1024 * 1024;
constexpr auto kLockPatience = std::chrono::seconds(2);

// Renames the program's own damaged file to NAME.damaged (then -2 … -9), replacing nothing.
void setAside(const std::string& file, const std::string& problem, std::ostream& log) {
  int error = EEXIST;
  // Goes on only while the name is taken: with .damaged and .damaged-2 present, the third pass
  // tries .damaged-3. Any other error ends the loop at once.
  for (int attempt = 1; attempt <= 9 && error == EEXIST; ++attempt) {
    const std::string aside = file + ".damaged" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      log << "orvane: the growth history " << shownPath(file) << " is damaged (" << problem << "); it was set aside as "
          << shownPath(aside) << ".\n";
      return;
    }
    error = errno;
  }
  log << "orvane: the growth history " << shownPath(file) << " is damaged (" << problem
      << ") and could not be set aside; it is written anew.\n";
}

}  // namespace

GrowthStore::GrowthStore() : GrowthStore(appendComponent(processHome(), "growth")) {}

GrowthStore::GrowthStore(std::string file) : file_(std::move(file)) {}

GrowthHistory GrowthStore::read(std::ostream& log) const {
  auto text = readSmallFile(file_, kFileLimit, FinalLink::refuse);
  if (!text) {
    // A missing file is the normal first start and stays silent; any other read error is handled
    // as damage.
    if (!text.error().isNoSuchFile()) setAside(file_, text.error().description, log);
    return {};
  }
  auto history = parseHistory(*text);
  if (history) return std::move(*history);
  setAside(file_, "not a growth history", log);
  return {};
}

GrowthHistory GrowthStore::record(const std::vector<std::pair<std::string, std::int64_t>>& measured, WallTime time,
                                  std::ostream& log) const {
  auto lock = FileLock::take(file_ + ".lock", FileLock::Kind::exclusive, kLockPatience);
  if (!lock) {
    log << "orvane: the growth history is busy (" << lock.error().description << "); these measurements are not kept.\n";
    // The caller still gets a history to compare with, though nothing is added to it.
    return read(log);
  }
  GrowthHistory before = read(log);
  // Works on a copy, because `before` is what the caller gets back, whether or not the write
  // succeeds.
  GrowthHistory after = before;
  for (const auto& [key, bytes] : measured) addMeasurement(after, key, {time, bytes});
  if (auto written = writeAtomically(file_, historyText(after)); !written)
    log << "orvane: the growth history " << shownPath(file_) << " could not be written (" << written.error().description
        << ").\n";
  return before;
}

}  // namespace orvane
