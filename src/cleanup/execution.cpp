#include "cleanup/execution.h"

#include <algorithm>
#include <cerrno>

#include "cleanup/action_log.h"
#include "cleanup/action_log_reader.h"
#include "cleanup/in_use_pass.h"
#include "cleanup/move_verification.h"
#include "cleanup/moved_identity.h"
#include "cleanup/request_validation.h"
#include "core/byte_text.h"
#include "core/file_system.h"
#include "core/file_lock.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"

namespace orvane {

namespace sentences {
std::string progress(std::size_t index, std::size_t count) {
  return "Rechecking and moving " + std::to_string(index) + " of " + std::to_string(count) + "\u2026";
}
std::string cleanupLockFailed(std::string_view error) {
  return "The cleanup lock could not be taken: " + std::string(error) + std::string(nothingMovedForItem);
}
std::string leftInTrash(std::string_view location) {
  return "Contents or identity changed after review, and the item could not be put back: it is in the Trash at " +
         std::string(location) + ". Check it there before you empty the Trash.";
}
std::string uncheckedInTrash(std::string_view location) {
  return "The check after the move could not finish, and the item could not be put back: it is in the Trash at " +
         std::string(location) + ". Check it there before you empty the Trash.";
}
std::string interruptedNeverArrived() {
  return "An interrupted cleanup left a Trash record for this item, but the item never reached the Trash; "
         "the record was removed. Nothing was moved.";
}
}  // namespace sentences

std::string cleanupLockPath() { return appendComponent(processHome(), "cleanup.lock"); }

namespace {

// How many of the log's last records are searched for moves an interrupted run left open.
constexpr std::size_t kRecoveryWindow = 1000;

using Failure = InspectionFailure;

// The checks and the move of one item while the lock is held; the failure's message, or the
// item in the Trash.
Result<TrashedItem, Failure> checkAndMove(const ReviewedItem& item, WallTime start, const CleanupServices& services,
                                          InUsePass& inUse) {
  const CleanupRequest& request = item.request;
  const TreeSnapshot& reviewed = item.snapshot;
  auto failure = [](std::string message) { return Failure{std::move(message)}; };

  if (auto reason = validateRequest(request, services.apps, services.clock)) return failure(*reason);
  if (auto error = ActionLog::write(actions::moveIntent, reviewed.bytes, request.url, "", services.clock))
    return failure(*error + std::string(sentences::nothingMovedForItem));

  // The same inspection as the review's, with this item's start time.
  auto same = recheckTree(request.url, services.clock, start, &inUse.current(), reviewed);
  if (!same) return same.error();
  if (!same.value()) return failure(std::string(sentences::contentsChanged));

  auto reviewedRoot = reviewed.entries.find(".");
  if (!GrantedPaths::shared().contains(request.url) || reviewedRoot == reviewed.entries.end())
    return failure(std::string(sentences::identityChanged));
  auto third = FileStamp::read(standardized(request.url));
  if (!third || third.value() != reviewedRoot->second) return failure(std::string(sentences::identityChanged));

  if (auto reason = validateRequest(request, services.apps, services.clock)) return failure(*reason);

  const ItemIdentity identity{reviewedRoot->second.device, reviewedRoot->second.inode};
  auto moved = services.trash.moveToTrash(request.url, identity);
  if (!moved) return failure(moved.error().description);
  return std::move(moved).value();
}

void skip(const ReviewedItem& item, const std::string& message, TrashResult& result, const CleanupServices& services) {
  result.skipped.push_back({pathText(item.request.url), message});
  if (auto error = ActionLog::write(actions::blockedOrFailed, -1, item.request.url, message, services.clock))
    result.warnings.push_back(*error);
}

std::string destinationNote(const std::string& location) { return "Trash destination: " + pathText(location); }

// The item as it stands in the Trash, for a put back to prove it finds the same one; empty
// when it cannot be read (a put back then refuses).
std::string identityInTrash(const std::string& location) {
  auto stat = statPath(location);
  return stat ? identityText(identityOf(stat.value())) : std::string();
}

}  // namespace

void recheckAndMove(const ReviewedItem& item, TrashResult& result, const CleanupServices& services, InUsePass& inUse) {
  const WallTime start = services.clock.now();

  // Held from the first check until the outcome is recorded: the lock also tells an
  // interrupted run's open moves from those of a run still going.
  auto lock = FileLock::take(cleanupLockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
  if (!lock) {
    skip(item,
         lock.error().code == EWOULDBLOCK ? std::string(sentences::anotherCleanup)
                                          : sentences::cleanupLockFailed(lock.error().description),
         result, services);
    return;
  }

  auto moved = checkAndMove(item, start, services, inUse);
  if (!moved) return skip(item, moved.error().message, result, services);

  // The move proven after it happens: anything swapped in or added at the last moment goes
  // back, and so does an item the check could not finish with.
  const MoveCheck check = checkMovedItem(moved->location, item.snapshot, services.clock);
  if (!check.same) {
    const std::string location = pathText(moved->location);
    if (services.trash.putBack(moved.value()))
      return skip(item, check.stopped ? check.stopped->message : std::string(sentences::contentsChanged), result,
                  services);
    skip(item, check.stopped ? sentences::uncheckedInTrash(location) : sentences::leftInTrash(location), result,
         services);
    services.trash.settle(moved.value());
    return;
  }

  result.moved += 1;
  result.movedBytes += item.snapshot.bytes;
  const std::string identity = identityInTrash(moved->location);
  result.movedItems.push_back(MovedItem{pathText(item.request.url), pathText(moved->location), item.snapshot.bytes,
                                        isoTimestamp(services.clock.now()), identity});
  if (auto error = ActionLog::write(actions::trashed, item.snapshot.bytes, item.request.url,
                                    destinationNote(moved->location), services.clock, identity))
    result.warnings.push_back(*error + std::string(sentences::movedSeeTrash));
  services.trash.settle(moved.value());
}

std::vector<std::string> unsettledIntents(const std::vector<LogRecord>& records) {
  std::vector<std::string> open;
  for (const LogRecord& record : records) {
    if (record.action == actions::moveIntent) {
      open.push_back(record.path);
    } else if (record.action == actions::trashed || record.action == actions::blockedOrFailed) {
      // The earliest open intent for the same item is the one this outcome closes.
      auto found = std::find(open.begin(), open.end(), record.path);
      if (found != open.end()) open.erase(found);
    }
  }
  return open;
}

void recoverInterruptedMoves(const CleanupServices& services) { recoverInterruptedMoves(services.trash, services.clock); }

void recoverInterruptedMoves(Trash& trash, const Clock& clock) {
  auto lock = FileLock::take(cleanupLockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
  if (!lock) return;  // another run is moving; its open moves are not interrupted ones
  auto records = lastLogRecords(kRecoveryWindow);
  if (!records) return;
  std::vector<std::string> open = unsettledIntents(records.value());
  for (const InterruptedMove& move : trash.recoverInterruptedMoves(open)) {
    const bool intentOpen = std::find(open.begin(), open.end(), move.original) != open.end();
    // A record that reached its place belongs to a move whose own record may already be
    // written; only an open intent's is logged here. One never linked is always logged.
    if (move.recordLinked && !intentOpen) continue;
    if (move.location)
      ActionLog::write(actions::trashed, -1, move.original,
                       destinationNote(*move.location) + ". " + std::string(sentences::interruptedArrived),
                       clock, identityInTrash(*move.location));
    else
      ActionLog::write(actions::blockedOrFailed, -1, move.original, sentences::interruptedNeverArrived(), clock);
  }
}

TrashResult runCleanup(const std::vector<ReviewedItem>& items, std::vector<SkippedItem> blocked,
                       const CleanupServices& services, const std::function<void(std::size_t, std::size_t)>& beforeItem) {
  recoverInterruptedMoves(services);
  TrashResult result;
  result.skipped = std::move(blocked);
  if (!items.empty()) (void)ActionLog::write(actions::cleanup, -1, std::nullopt, "", services.clock);
  InUsePass inUse;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (beforeItem) beforeItem(i + 1, items.size());
    recheckAndMove(items[i], result, services, inUse);
  }
  return result;
}

std::string summaryText(const TrashResult& result) {
  std::string text = result.moved > 0 ? "Moved " + std::to_string(result.moved) + " item" +
                                            (result.moved == 1 ? "" : "s") + " (" + byteText(result.movedBytes) +
                                            ") to the Trash."
                                      : "Nothing was moved.";
  if (!result.skipped.empty()) text += " Blocked or skipped " + std::to_string(result.skipped.size()) + ".";
  return text;
}

}  // namespace orvane
