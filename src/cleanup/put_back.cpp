#include "cleanup/put_back.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>

#include "cleanup/action_log.h"
#include "cleanup/execution.h"
#include "cleanup/moved_identity.h"
#include "core/byte_text.h"
#include "core/file_lock.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "platform/trash_record.h"
#include "safety/protection.h"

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
std::string notTheItemMoved(std::string_view original) {
  return "What is in the Trash under " + quoted(original) +
         "'s name is not the item Orvane moved there: it was replaced or changed after the move." +
         std::string(kNothingMoved);
}
std::string movedBeforeIdentities(std::string_view original) {
  return "Orvane cannot prove that " + quoted(original) +
         " in the Trash is the item it moved: an earlier version recorded that move without the item's identity. "
         "Put it back from the Trash in your file manager if it is yours." + std::string(kNothingMoved);
}
std::string notInOwnTrash(std::string_view original) {
  return "The record of " + quoted(original) + " names a place that is not a Trash folder Orvane uses." +
         std::string(kNothingMoved);
}
std::string recordUnreadable(std::string_view original) {
  return "The Trash's record of " + quoted(original) + " is not a record Orvane can read." + std::string(kNothingMoved);
}
std::string placeProtected(std::string_view original, std::string_view reason) {
  return quoted(original) + " cannot go back to " + std::string(original) + ": " + std::string(reason) +
         std::string(kNothingMoved);
}
std::string recordNotRemoved(std::string_view original, std::string_view error) {
  return quoted(original) + " is back in its place, but the Trash's record of it could not be removed: " +
         std::string(error) + " File managers may still list it in the Trash.";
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
constexpr std::string_view kRestoredPrefix = "From the Trash: ";
// No info file a Trash tool writes comes near this; a longer one is not a record.
constexpr std::size_t kLongestInfoFile = 64 * 1024;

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

FsError refuse(std::string sentence) { return FsError{EPERM, std::move(sentence)}; }

// The moves the log tells of, once the moves an interrupted run left open are settled (and
// logged), so that an item that reached the Trash just before a crash is among them.
Result<std::vector<MovedItem>> settledRecords(const Clock& clock,
                                              std::vector<MovedItem> (*moves)(const std::vector<LogRecord>&)) {
  FreedesktopTrash trash(clock);
  recoverInterruptedMoves(trash, clock);
  auto records = lastLogRecords(kMovesWindow);
  if (!records) return records.error();
  return moves(records.value());
}

// A Trash entry proven to be the item the record tells of, with its folders held open.
struct ProvenEntry {
  TrashPlace place;
  Directory files;
  Directory info;
  FileStat entry;
};

// Proves, through folders opened without following links, that the entry the record names
// lies in a Trash folder the program uses and is the very item it moved. Otherwise the sentence.
Result<ProvenEntry> proveEntry(const MovedItem& item) {
  auto place = trashPlaceOf(item.location);
  if (!place) return refuse(sentences::notInTrash(item.original));
  if (!isOwnTrashFolder(place->folder)) return refuse(sentences::notInOwnTrash(item.original));
  auto files = openFolderWithoutLinks(appendComponent(place->folder, "files"));
  auto entry = files ? files->statChild(place->name) : Result<FileStat>(files.error());
  auto info = openFolderWithoutLinks(appendComponent(place->folder, "info"));
  auto record = info ? info->statChild(place->name + std::string(kTrashInfoSuffix)) : Result<FileStat>(info.error());
  if (!entry || !record) return refuse(sentences::notInTrash(item.original));
  auto recorded = parseIdentity(item.identity);
  if (!recorded) return refuse(sentences::movedBeforeIdentities(item.original));
  if (!isRecordedItem(*recorded, entry.value())) return refuse(sentences::notTheItemMoved(item.original));
  return ProvenEntry{std::move(*place), std::move(files).value(), std::move(info).value(), entry.value()};
}

// Why the item cannot go back to its original place, judged as any place an item is moved
// from: a standardized path that no protection rule refuses.
std::optional<std::string> destinationRefusal(const std::string& original) {
  if (original.empty() || original.front() != '/' || standardized(original) != original || original == "/")
    return sentences::placeProtected(original, sentences::outsideAllowedAreas);
  if (auto reason = protectionReason(PathForms{original, resolved(original)}))
    return sentences::placeProtected(original, *reason);
  return std::nullopt;
}

// After every check and right before the rename, `recordIntent` writes the intent to the log;
// when it cannot, nothing is moved. `removed` says whether the stale info file went too.
Status renameBack(const MovedItem& item, const std::function<Status()>& recordIntent, Status& removed) {
  const std::string original = item.original;
  const std::string parentText(parentPath(original));

  auto proven = proveEntry(item);
  if (!proven) return proven.error();
  const TrashPlace& place = proven->place;
  auto text = proven->info.readFileStart(place.name + std::string(kTrashInfoSuffix), kLongestInfoFile + 1);
  // Read without following a link or waiting on a FIFO, a regular file only, and no more than a record holds.
  if (!text && text.error().isNoSuchFile()) return refuse(sentences::notInTrash(original));
  if (!text || text->size() > kLongestInfoFile) return refuse(sentences::recordUnreadable(original));
  auto record = parseTrashInfo(text.value(), trashPathBase(place.folder));
  if (!record) return refuse(sentences::recordUnreadable(original));
  if (record->originalPath != original) return refuse(sentences::recordChanged(original));
  if (auto refusal = destinationRefusal(original)) return refuse(*refusal);

  if (!GrantedPaths::shared().contains(parentText)) return refuse(sentences::grantMissing(original));
  auto parent = openFolderWithoutLinks(parentText);
  if (!parent && (parent.error().isNoSuchFile() || parent.error().code == ENOTDIR))
    return refuse(sentences::folderGone(original));
  if (!parent) return refuse(sentences::putBackFailed(original, parent.error().description));
  auto parentStat = parent->stat();
  if (!parentStat) return refuse(sentences::putBackFailed(original, parentStat.error().description));
  if (parentStat->device != proven->entry.device) return refuse(sentences::otherDrive(original));

  if (auto recorded = recordIntent(); !recorded) return recorded;
  // Only a rename that cannot replace anything: whatever now stands at the original place stays.
  const std::string name(lastComponent(original));
  if (::renameat2(proven->files.descriptor(), place.name.c_str(), parent->descriptor(), name.c_str(),
                  RENAME_NOREPLACE) != 0) {
    const int error = errno;
    if (error == EEXIST || error == ENOTEMPTY) return refuse(sentences::placeTaken(original));
    if (error == ENOENT) return refuse(sentences::notInTrash(original));
    if (error == EXDEV) return refuse(sentences::otherDrive(original));
    return refuse(sentences::putBackFailed(original, FsError::fromErrno(error).description));
  }
  // The item is back: its info file is the program's own record of the move, no longer true.
  removed = removeInfoFile(proven->info, place.name);
  return Done{};
}

}  // namespace

std::vector<MovedItem> movesRecorded(const std::vector<LogRecord>& records) {
  std::vector<MovedItem> moves;
  std::vector<std::string> putBackFrom;  // Trash entries a newer record put back
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (record->action == actions::restored && record->note.starts_with(kRestoredPrefix))
      putBackFrom.push_back(record->note.substr(kRestoredPrefix.size()));
    auto destination = destinationOf(*record);
    if (!destination) continue;
    const bool newer = std::any_of(moves.begin(), moves.end(), [&](const MovedItem& m) { return m.location == *destination; });
    const bool back = std::find(putBackFrom.begin(), putBackFrom.end(), *destination) != putBackFrom.end();
    if (!newer && !back) moves.push_back(MovedItem{record->path, *destination, record->bytes, record->time, record->item});
  }
  return moves;
}

std::vector<MovedItem> movesOfLastCleanup(const std::vector<LogRecord>& records) {
  auto start = std::find_if(records.rbegin(), records.rend(), [](const LogRecord& r) { return r.action == actions::cleanup; });
  if (start == records.rend()) return {};
  return movesRecorded(std::vector<LogRecord>(start.base(), records.end()));
}

bool stillInTrash(const MovedItem& item) {
  auto place = trashPlaceOf(item.location);
  // Not following a final link: a moved link whose target is gone is still in the Trash.
  return place && statPath(item.location) && statPath(infoFilePath(*place));
}

std::optional<std::string> whyNotPutBack(const MovedItem& item) {
  auto proven = proveEntry(item);
  if (!proven) return proven.error().description;
  return std::nullopt;
}

Result<std::vector<MovedItem>> recordedMoves(const Clock& clock) { return settledRecords(clock, movesRecorded); }

Result<std::vector<MovedItem>> movedItems(const Clock& clock) {
  auto moves = recordedMoves(clock);
  if (moves) std::erase_if(moves.value(), [](const MovedItem& item) { return !proveEntry(item); });
  return moves;
}

Result<std::vector<MovedItem>> movedByLastCleanup(const Clock& clock) { return settledRecords(clock, movesOfLastCleanup); }

Status putBack(const MovedItem& item, std::string& warning, const Clock& clock) {
  // A put back is a move too: never beside a cleanup's checks.
  auto lock = FileLock::take(cleanupLockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
  if (!lock)
    return refuse(lock.error().code == EWOULDBLOCK ? std::string(sentences::anotherCleanup)
                                                   : sentences::cleanupLockFailed(lock.error().description));
  const std::string from = std::string(kRestoredPrefix) + item.location;
  // Like a move: the intent is on disk before anything moves, or nothing moves.
  bool intentWritten = false;
  auto recordIntent = [&]() -> Status {
    if (auto error = ActionLog::write(actions::restoreIntent, item.bytes, item.original, from, clock))
      return refuse(*error + std::string(sentences::kNothingMovedText));
    intentWritten = true;
    return Done{};
  };
  Status removed = Done{};
  if (auto renamed = renameBack(item, recordIntent, removed); !renamed) {
    // The intent stands in the log: its outcome follows it, as a refused move's does.
    if (intentWritten)
      (void)ActionLog::write(actions::blockedOrFailed, -1, item.original, renamed.error().description, clock);
    return renamed;
  }
  std::vector<std::string> notes;
  if (!removed) notes.push_back(sentences::recordNotRemoved(item.original, removed.error().description));
  if (auto error = ActionLog::write(actions::restored, item.bytes, item.original, from, clock)) notes.push_back(*error);
  for (const std::string& note : notes) warning += (warning.empty() ? "" : " ") + note;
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
