#pragma once

// The recheck-and-move run: each confirmed item is moved to the Trash only if it is, at that
// moment, exactly what was reviewed. Every outcome lands in the TrashResult and the action log.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/cleanup_services.h"
#include "cleanup/inspection.h"
#include "core/records.h"

namespace orvane {

// Rechecks one reviewed item and moves it, holding the process-wide cleanup lock (taken
// without waiting) from the first check until the move has finished or failed.
void recheckAndMove(const ReviewedItem& item, TrashResult& result, const CleanupServices& services);

// Runs every item in order; `beforeItem(i, n)` is told before item i (1-based) of n starts.
TrashResult runCleanup(const std::vector<ReviewedItem>& items, std::vector<SkippedItem> blocked,
                       const CleanupServices& services, const std::function<void(std::size_t, std::size_t)>& beforeItem);

// The one-line summary shown after a cleanup.
std::string summaryText(const TrashResult& result);

namespace sentences {
inline constexpr std::string_view anotherCleanup = "Another cleanup is running. Wait for it to finish.";
inline constexpr std::string_view contentsChanged = "Contents or identity changed after review. Scan and review again.";
inline constexpr std::string_view identityChanged = "Access or item identity changed before the move.";
inline constexpr std::string_view nothingMovedForItem = " Nothing was moved for this item.";
inline constexpr std::string_view movedSeeTrash = " The item was moved; see Trash in Finder.";
std::string progress(std::size_t index, std::size_t count);
}  // namespace sentences

}  // namespace orvane
