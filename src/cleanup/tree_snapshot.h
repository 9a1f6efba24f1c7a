#pragma once

// The record of an item and everything below it, and the bounded, cancellable walk that
// makes it, refusing with a user-facing sentence anything it cannot vouch for.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "cleanup/file_stamp.h"
#include "cleanup/inspection_failure.h"
#include "cleanup/snapshot_entries.h"
#include "core/clock.h"
#include "safety/protection.h"

namespace orvane {

class FilesInUse;

struct TreeSnapshot {
  // Keyed by path relative to the item: "." for the item itself, "sub/file.txt" below it.
  SnapshotEntries entries;
  // The sum of the sizes of the regular files in the tree.
  std::int64_t bytes = 0;

  friend bool operator==(const TreeSnapshot&, const TreeSnapshot&) = default;
};

using ProtectionCheck = std::function<std::optional<std::string>(const PathForms&, VolumeFact)>;

inline constexpr std::chrono::seconds kRecentChangeWindow{900};

struct WalkContext {
  std::string root;  // the item's standardized location
  dev_t rootDevice = 0;
  std::chrono::nanoseconds startUptime{0};
  std::chrono::nanoseconds inspectionTimeLimit = std::chrono::seconds(20);
  std::size_t inspectionEntryLimit = 80'000;
  int inspectionDepthLimit = 128;
  WallTime cutoff;  // inspection start minus the recent-change window
  // Replaces the protection rules when set (tests); unset, each entry is judged from its
  // folder's state (protection_trail.h).
  ProtectionCheck check;
  // Off only for an item the program itself has just moved into the Trash: neither access
  // nor protection is asked, since every entry must equal one that passed them at review.
  bool judgeEntries = true;
  // The files processes use, read once for a batch; an entry among them is refused. Unset
  // only where no process can be asked about (the check after the program's own move).
  const FilesInUse* inUse = nullptr;
  const Clock* clock = &systemClock();
  std::stop_token stop;
  // Resolve every entry's path from scratch instead of carrying the parent's resolution
  // down; the results are the same, only slower. For tests and benchmarks.
  bool resolveEveryEntry = false;
  // The threads that walk the tree. With more than one, folders are shared out as the size
  // walk shares them, and a refusal is named by the one-thread walk: the snapshot, the limits
  // and the sentence of a tree that holds still are the one-thread walk's.
  std::size_t threads = 1;
  // Off when only the verdict and the sizes are wanted (a scan's findings): the entries are
  // counted, not recorded, and the snapshot keeps only its byte total.
  bool recordEntries = true;
  // Set for a check against an earlier snapshot (the recheck before a move, the check after
  // it): each entry below the root is looked up in it instead of being recorded, and
  // `matchedExpected` tells whether every one equalled an entry of it, each a different one,
  // with none of it left over. The root is still recorded, for the caller to compare by its
  // own rule, and the byte total is still summed.
  const TreeSnapshot* expected = nullptr;
  bool matchedExpected = false;
  TreeSnapshot snapshot;
  std::size_t entriesSeen = 0;  // the entries recorded (or counted)
  // The allocated bytes of the regular files recorded, as the size walk counts them; -1 when
  // the sum overflows.
  std::int64_t allocated = 0;
};

// Walks `location` (the root at depth 0, or a descendant) and everything below it, adding
// to context.snapshot; the first refusal (depth-first, in listing order) ends the whole walk.
std::optional<InspectionFailure> walkTree(const std::string& location, int depth, WalkContext& context);

namespace sentences {
inline constexpr std::string_view reviewCancelled = "Review cancelled; nothing in this review was moved.";
inline constexpr std::string_view inspectionLimit = "Inspection limit reached. Review a smaller folder; this item is blocked.";
inline constexpr std::string_view accessMissingInside = "Access is missing for part of this folder.";
inline constexpr std::string_view otherFilesystem = "Contains another mounted filesystem. Review that drive separately.";
inline constexpr std::string_view movedOutsideParent = "An item moved outside its expected parent.";
inline constexpr std::string_view folderChanged = "Folder changed during inspection. Review again.";
inline constexpr std::string_view sizeUnreliable = "Size could not be measured reliably.";
std::string recentlyChanged(std::string_view name);
std::string couldNotInspect(std::string_view name, std::string_view error);
std::string inUse(std::string_view program, long pid);
}  // namespace sentences

}  // namespace orvane
