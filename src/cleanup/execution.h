#pragma once

// The recheck-and-move run: each confirmed item is moved to the Trash only if it is, at that
// moment, exactly what was reviewed. Every outcome lands in the TrashResult and the action log.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/action_log_reader.h"
#include "cleanup/cleanup_services.h"
#include "cleanup/inspection.h"
#include "core/records.h"

namespace orvane {

class InUsePass;

// Rechecks one reviewed item, moves it and proves the move, holding the machine-wide cleanup
// lock (taken without waiting) from the first check until its outcome is recorded. An item
// that differs from its review once in the Trash, or whose check there could not finish, is
// put back where it was. `inUse` is the run's pass over the processes.
void recheckAndMove(const ReviewedItem& item, TrashResult& result, const CleanupServices& services, InUsePass& inUse);

// The lock file every process of the user takes before it moves anything.
std::string cleanupLockPath();

// The items whose MOVE_INTENT has no later outcome, oldest first.
std::vector<std::string> unsettledIntents(const std::vector<LogRecord>& records);
// Settles, and logs, the moves a run that ended abruptly left open. Does nothing while
// another run holds the cleanup lock.
void recoverInterruptedMoves(const CleanupServices& services);
void recoverInterruptedMoves(Trash& trash, const Clock& clock);

// Recovers interrupted moves, then runs every item in order; `beforeItem(i, n)` is told
// before item i (1-based) of n starts.
TrashResult runCleanup(const std::vector<ReviewedItem>& items, std::vector<SkippedItem> blocked,
                       const CleanupServices& services, const std::function<void(std::size_t, std::size_t)>& beforeItem);

// The one-line summary shown after a cleanup.
std::string summaryText(const TrashResult& result);

namespace sentences {
inline constexpr std::string_view anotherCleanup = "Another cleanup is running. Wait for it to finish.";
inline constexpr std::string_view contentsChanged = "Contents or identity changed after review. Scan and review again.";
inline constexpr std::string_view identityChanged = "Access or item identity changed before the move.";
inline constexpr std::string_view nothingMovedForItem = " Nothing was moved for this item.";
inline constexpr std::string_view movedSeeTrash = " The item was moved; see the Trash in your file manager.";
inline constexpr std::string_view interruptedArrived = "The cleanup was interrupted before this move was checked.";
std::string progress(std::size_t index, std::size_t count);
std::string cleanupLockFailed(std::string_view error);
std::string leftInTrash(std::string_view location);
std::string uncheckedInTrash(std::string_view location);
std::string interruptedNeverArrived();
}  // namespace sentences

}  // namespace orvane
