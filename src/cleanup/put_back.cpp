#include "cleanup/put_back.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>

#include "cleanup/action_log.h"
#include "cleanup/execution.h"
#include "core/byte_text.h"
#include "core/file_lock.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "platform/trash_record.h"

namespace orvane {

namespace sentences {
namespace {
std::string quoted(std::string_view original) { return "\u201C" + std::string(lastComponent(original)) + "\u201D"; }
constexpr std::string_view kNothingMoved = " Nothing was moved.";
}  // namespace

std::string placeTaken(std::string_view original) {
  return "The place " + quoted(original) + " came from is taken: " + std::string(original) +
         ". Orvane never replaces anything." + std::string(kNothingMoved);
}
std::string folderGone(std::string_view original) {
  return "The folder that held " + quoted(original) + " is gone: " + std::string(parentPath(original)) + "." +
         std::string(kNothingMoved);
}
std::string grantMissing(std::string_view original) {
  return "Orvane no longer has access to " + std::string(parentPath(original)) + ", where " + quoted(original) +
         " came from. Grant it again to put the item back." + std::string(kNothingMoved);
}
std::string notInTrash(std::string_view original) {
  return quoted(original) + " is no longer in the Trash." + std::string(kNothingMoved);
}
std::string recordChanged(std::string_view original) {
  return "The Trash's record of " + quoted(original) + " no longer names " + std::string(original) +
         " as its place." + std::string(kNothingMoved);
}
std::string otherDrive(std::string_view original) {
  return quoted(original) + " is in the Trash of another drive than the folder it came from, and Orvane never "
         "copies items." + std::string(kNothingMoved);
}
std::string logUnreadable(std::string_view error) {
  return "The action log could not be read: " + std::string(error);
}
std::string putBackSummary(const PutBackResult& result) {
  if (result.restored.empty()) return std::string(nothingPutBack);
  std::int64_t bytes = 0;
  for (const auto& item : result.restored) bytes += std::max<std::int64_t>(item.bytes, 0);
  const std::size_t count = result.restored.size();
  return "Put back " + std::to_string(count) + (count == 1 ? " item (" : " items (") + byteText(bytes) + ").";
}
std::string putBackFailed(std::string_view original, std::string_view error) {
  return quoted(original) + " could not be put back: " + std::string(error) + "." + std::string(kNothingMoved);
}
}  // namespace sentences

namespace {

// How far back the log is searched for moves that can still be put back.
constexpr std::size_t kMovesWindow = 5000;
constexpr std::string_view kDestinationPrefix = "Trash destination: ";

// The Trash entry a TRASHED record names; the note may go on after it (". The cleanup was…").
std::optional<std::string> destinationOf(const LogRecord& record) {
  if (record.action != actions::trashed || !record.note.starts_with(kDestinationPrefix)) return std::nullopt;
  std::string destination = record.note.substr(kDestinationPrefix.size());
  const std::string interrupted = ". " + std::string(sentences::interruptedArrived);
  if (destination.ends_with(interrupted)) destination.resize(destination.size() - interrupted.size());
  return destination;
}

// A Trash entry's folders: TRASH/files/NAME and TRASH/info/NAME.trashinfo.
struct TrashPlace {
  std::string folder;
  std::string name;
};
std::optional<TrashPlace> trashPlaceOf(const std::string& location) {
  const std::string_view files = parentPath(location);
  if (lastComponent(files) != "files" || lastComponent(location).empty()) return std::nullopt;
  return TrashPlace{std::string(parentPath(files)), std::string(lastComponent(location))};
}
std::string infoFilePath(const TrashPlace& place) {
  return appendComponent(appendComponent(place.folder, "info"), place.name + std::string(kTrashInfoSuffix));
}

bool stillInTrash(const MovedItem& item) {
  auto place = trashPlaceOf(item.location);
  // Not following a final link: a moved link whose target is gone is still in the Trash.
  return place && statPath(item.location) && statPath(infoFilePath(*place));
}

Result<std::vector<MovedItem>> stillInTrash(Result<std::vector<LogRecord>> records,
                                            std::vector<MovedItem> (*moves)(const std::vector<LogRecord>&)) {
  if (!records) return records.error();
  std::vector<MovedItem> items = moves(records.value());
  std::erase_if(items, [](const MovedItem& item) { return !stillInTrash(item); });
  return items;
}

Status refuse(std::string sentence) { return FsError{EPERM, std::move(sentence)}; }

Status renameBack(const MovedItem& item, const TrashPlace& place) {
  const std::string original = item.original;
  const std::string parentText(parentPath(original));

  auto files = openFolderWithoutLinks(appendComponent(place.folder, "files"));
  auto entry = files ? files->statChild(place.name) : Result<FileStat>(files.error());
  auto info = openFolderWithoutLinks(appendComponent(place.folder, "info"));
  auto text = info ? readWholeFile(infoFilePath(place)) : Result<std::string>(info.error());
  if (!entry || !text) return refuse(sentences::notInTrash(original));
  auto record = parseTrashInfo(text.value(), trashPathBase(place.folder));
  if (!record || record->originalPath != original) return refuse(sentences::recordChanged(original));

  if (!GrantedPaths::shared().contains(parentText)) return refuse(sentences::grantMissing(original));
  auto parent = openFolderWithoutLinks(parentText);
  if (!parent && (parent.error().isNoSuchFile() || parent.error().code == ENOTDIR))
    return refuse(sentences::folderGone(original));
  if (!parent) return refuse(sentences::putBackFailed(original, parent.error().description));
  auto parentStat = parent->stat();
  if (!parentStat) return refuse(sentences::putBackFailed(original, parentStat.error().description));
  if (parentStat->device != entry->device) return refuse(sentences::otherDrive(original));

  // Only a rename that cannot replace anything: whatever now stands at the original place stays.
  const std::string name(lastComponent(original));
  if (::renameat2(files->descriptor(), place.name.c_str(), parent->descriptor(), name.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    if (error == EEXIST || error == ENOTEMPTY) return refuse(sentences::placeTaken(original));
    if (error == ENOENT) return refuse(sentences::notInTrash(original));
    if (error == EXDEV) return refuse(sentences::otherDrive(original));
    return refuse(sentences::putBackFailed(original, FsError::fromErrno(error).description));
  }
  // The item is back: its info file is the program's own record of the move, no longer true.
  removeInfoFile(info.value(), place.name);
  return Done{};
}

}  // namespace

std::vector<MovedItem> movesRecorded(const std::vector<LogRecord>& records) {
  std::vector<MovedItem> moves;
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    auto destination = destinationOf(*record);
    if (!destination) continue;
    const bool newer = std::any_of(moves.begin(), moves.end(), [&](const MovedItem& m) { return m.location == *destination; });
    if (!newer) moves.push_back(MovedItem{record->path, *destination, record->bytes, record->time});
  }
  return moves;
}

std::vector<MovedItem> movesOfLastCleanup(const std::vector<LogRecord>& records) {
  auto start = std::find_if(records.rbegin(), records.rend(), [](const LogRecord& r) { return r.action == actions::cleanup; });
  if (start == records.rend()) return {};
  return movesRecorded(std::vector<LogRecord>(start.base(), records.end()));
}

Result<std::vector<MovedItem>> movedItems() { return stillInTrash(lastLogRecords(kMovesWindow), movesRecorded); }

Result<std::vector<MovedItem>> movedByLastCleanup() {
  return stillInTrash(lastLogRecords(kMovesWindow), movesOfLastCleanup);
}

Status putBack(const MovedItem& item, std::string& warning, const Clock& clock) {
  auto place = trashPlaceOf(item.location);
  if (!place) return refuse(sentences::notInTrash(item.original));
  // A put back is a move too: never beside a cleanup's checks.
  auto lock = FileLock::take(cleanupLockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
  if (!lock)
    return refuse(lock.error().code == EWOULDBLOCK ? std::string(sentences::anotherCleanup)
                                                   : sentences::cleanupLockFailed(lock.error().description));
  if (auto renamed = renameBack(item, *place); !renamed) return renamed;
  if (auto error = ActionLog::write(actions::restored, item.bytes, item.original,
                                    "From the Trash: " + item.location, clock))
    warning = *error;
  return Done{};
}

PutBackResult putBackAll(const std::vector<MovedItem>& items, const Clock& clock,
                         const std::function<void(std::size_t, std::size_t)>& beforeItem) {
  PutBackResult result;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (beforeItem) beforeItem(i + 1, items.size());
    std::string warning;
    if (auto done = putBack(items[i], warning, clock); !done) {
      result.refused.push_back({items[i].original, done.error().description});
      continue;
    }
    result.restored.push_back(items[i]);
    if (!warning.empty()) result.warnings.push_back(warning);
  }
  return result;
}

}  // namespace orvane
