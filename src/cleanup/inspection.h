#pragma once

#include <stop_token>
#include <string>

#include "cleanup/inspection_failure.h"
#include "cleanup/tree_snapshot.h"
#include "core/clock.h"
#include "core/records.h"
#include "core/result.h"
#include "quickclean/size_measurement.h"

namespace orvane {

// A request that passed validation and inspection, with the record the move is checked against.
struct ReviewedItem {
  CleanupRequest request;
  TreeSnapshot snapshot;

  std::string id() const { return request.id(); }
};

using Inspection = Result<TreeSnapshot, InspectionFailure>;

// The review-time inspection of one selected item: reachable through a granted root by its
// real path, then walked within the limits, refusing any entry a process uses. `inUse` is the
// batch's pass over the processes; without one, the inspection reads its own. Runs off the
// main thread; `stop` cancels it.
Inspection inspectTree(const std::string& location, const Clock& clock, std::stop_token stop = {},
                       const FilesInUse* inUse = nullptr);
// The same inspection with the recent-change cutoff taken from an earlier start time.
Inspection inspectTree(const std::string& location, const Clock& clock, std::stop_token stop, WallTime start,
                       const FilesInUse* inUse = nullptr);

// The recheck before a move: the same inspection with the cutoff from `start`, each entry
// compared with `reviewed` as it is met instead of recorded anew. True when the tree equals
// `reviewed` exactly (every entry, stamp and the byte total); a refusal as inspectTree gives it.
Result<bool, InspectionFailure> recheckTree(const std::string& location, const Clock& clock, WallTime start,
                                            const FilesInUse* inUse, const TreeSnapshot& reviewed);

// The same inspection for a scan, which keeps only its verdict: nothing is recorded per
// entry, and the item's allocated size comes exactly as the size walk measures it (regular
// files, each path counted, -1 past `sizeEntryLimit` entries below the item) from the
// metadata the inspection read, so an item that passes needs no walk of its own.
struct MeasuredInspection {
  std::optional<InspectionFailure> failure;
  std::int64_t size = -1;  // -1 when the inspection failed or the size walk would give -1
};
MeasuredInspection inspectAndMeasure(const std::string& location, const Clock& clock, std::stop_token stop = {},
                                     std::size_t sizeEntryLimit = kSizeWalkEntryLimit,
                                     const FilesInUse* inUse = nullptr);

// A review's walk of one item runs on this many threads, as the size walk does.
inline constexpr std::size_t kInspectionThreads = 2;

// The walk context for an item whose root stamp has been read, with the review's limits and threads.
WalkContext makeWalkContext(const std::string& item, const FileStamp& rootStamp, WallTime start,
                            std::chrono::nanoseconds startUptime, const Clock& clock, std::stop_token stop);

namespace sentences {
inline constexpr std::string_view accessMissing = "Folder access is missing or was removed.";
inline constexpr std::string_view throughLink =
    "The selected path or an ancestor is a symbolic link. Choose its actual location.";
inline constexpr std::string_view itemChanged = "The selected item changed during inspection.";
}  // namespace sentences

}  // namespace orvane
