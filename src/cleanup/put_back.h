#pragma once

// Putting back what the program moved to the Trash: the action log's TRASHED records name
// each item's place in the Trash, and the Trash's info file proves the entry is still the one
// that was moved. An item goes back only by a rename that cannot replace anything.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/action_log_reader.h"
#include "core/clock.h"
#include "core/records.h"
#include "core/result.h"

namespace orvane {

// The moves the records tell of, newest first, one per Trash entry (its newest move), without
// those a later RESTORED record put back.
std::vector<MovedItem> movesRecorded(const std::vector<LogRecord>& records);
// The moves of the most recent cleanup: every TRASHED record after the newest CLEANUP record.
std::vector<MovedItem> movesOfLastCleanup(const std::vector<LogRecord>& records);

// Each of these first settles the moves an interrupted run left open, as a cleanup does.
// Every recorded move, newest first, whether or not it is still in the Trash.
Result<std::vector<MovedItem>> recordedMoves(const Clock& clock = systemClock());
// The recorded moves whose Trash entry is proven to be the item moved, newest first.
Result<std::vector<MovedItem>> movedItems(const Clock& clock = systemClock());
// Every move of the most recent cleanup that was not put back, whether or not it is still in the Trash.
Result<std::vector<MovedItem>> movedByLastCleanup(const Clock& clock = systemClock());

// Whether the Trash entry and info file a move names are both still there.
bool stillInTrash(const MovedItem& item);
// Why the Trash entry a move names cannot be proven to be the item moved (gone, outside the
// Trash folders the program uses, replaced or changed, or recorded without its identity).
std::optional<std::string> whyNotPutBack(const MovedItem& item);

// Renames the item back to its original place when its Trash entry is proven to be the item
// moved, its info file still names that place, that place is not protected, the folder that
// held it is there and granted, and both are on one file system; then removes its info file
// and logs RESTORED. The sentence saying why not; nothing moved then.
// A warning (the log could not be written) comes back in `warning`.
Status putBack(const MovedItem& item, std::string& warning, const Clock& clock = systemClock());

// What one put back of several items came to, in the order they were asked for.
struct PutBackResult {
  std::vector<MovedItem> restored;
  std::vector<SkippedItem> refused;  // the original path and the sentence saying why not
  std::vector<std::string> warnings;
};

// Puts back each item in turn; `beforeItem(i, n)` is told before item i (1-based) of n.
PutBackResult putBackAll(const std::vector<MovedItem>& items, const Clock& clock,
                         const std::function<void(std::size_t, std::size_t)>& beforeItem = {});

namespace sentences {
inline constexpr std::string_view nothingToPutBack = "Nothing Orvane moved is still in the Trash.";
inline constexpr std::string_view nothingPutBack = "Nothing was put back.";
inline constexpr std::string_view puttingBack = "Putting items back from the Trash\u2026";
std::string logUnreadable(std::string_view error);
// "Put back 2 items (1.5 MB)." or "Nothing was put back."
std::string putBackSummary(const PutBackResult& result);
std::string placeTaken(std::string_view original);
std::string folderGone(std::string_view original);
std::string grantMissing(std::string_view original);
std::string notInTrash(std::string_view original);
std::string recordChanged(std::string_view original);
std::string otherDrive(std::string_view original);
std::string notTheItemMoved(std::string_view original);
std::string movedBeforeIdentities(std::string_view original);
std::string notInOwnTrash(std::string_view original);
std::string recordUnreadable(std::string_view original);
std::string recordNotRemoved(std::string_view original, std::string_view error);
inline constexpr std::string_view kNothingMovedText = " Nothing was moved.";
std::string placeProtected(std::string_view original, std::string_view reason);
std::string putBackFailed(std::string_view original, std::string_view error);
}  // namespace sentences

}  // namespace orvane
