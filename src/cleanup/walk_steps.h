#pragma once

// The steps every entry of a tree walk passes, in order, shared by the one-thread walk and
// the walk on several threads so that both judge an entry alike: cancellation and limits;
// access, protection, stamp, device and recent change; then its key and its bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/tree_snapshot.h"
#include "core/directory.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "core/result.h"
#include "safety/protection_trail.h"
#include "safety/python_environment.h"

namespace orvane {

// What a walk carries from a folder to its entries.
struct FolderState {
  const Directory* directory = nullptr;    // null for the walk's first entry, which is read by path
  const ProtectionTrail* trail = nullptr;  // null where the folder has none (the first entry, a test's check)
  VolumeFact volume = VolumeFact::unknown;  // the folder's own
  std::string_view resolved;               // the folder's real path, carried down
  EnvironmentPlace place = EnvironmentPlace::outside;  // its place in a Python environment
};

// An entry that passed its checks, with what its own entries will need.
struct PassedEntry {
  FileStamp stamp;
  std::int64_t allocated = 0;
  std::optional<ProtectionTrail> trail;
  VolumeFact volume = VolumeFact::unknown;
  std::string resolved;
  EnvironmentPlace place = EnvironmentPlace::outside;

  // The state its entries are judged in, once the folder is open and listed.
  FolderState asFolder(const Directory& opened, const std::vector<DirEntry>& listing) const;
};

using WalkFailure = std::optional<InspectionFailure>;

// Cancellation, then the time, entry and depth limits, before anything of the entry is read.
WalkFailure stopBefore(const WalkContext& context, int depth, std::size_t entriesBefore);

// Access, protection, the stamp (one metadata read, relative to the folder), the device and
// the recent-change rule. One per thread: it keeps that thread's copy of the grants and the
// path forms it reuses for every entry (aligned, so that two threads' judges share no line).
class alignas(64) EntryJudge {
 public:
  explicit EntryJudge(const WalkContext& context);
  Result<PassedEntry, InspectionFailure> judge(const FolderState& folder, const std::string& path,
                                               std::string_view name);

 private:
  const WalkContext& context_;
  const std::int64_t cutoffNanos_;
  GrantedPaths::Reader grants_{GrantedPaths::shared()};
  PathForms forms_;
};

// One thread's part of the snapshot: the keys and stamps in the order met, the byte totals
// and the count. Against an expected snapshot, the entries of it that were matched instead.
struct alignas(64) SnapshotShare {
  // The keys and stamps in blocks of a fixed size, so that recording never moves the entries
  // already recorded, and a block comes from the thread's own heap rather than a mapping.
  static constexpr std::size_t kBlock = 480;
  std::vector<SnapshotEntries::Part> parts;
  std::int64_t bytes = 0;
  std::int64_t allocated = 0;  // -1 once the sum overflows
  std::size_t recorded = 0;
  bool differs = false;                   // an entry missing from the expected snapshot, or unequal
  std::vector<const FileStamp*> matched;  // the expected entries found equal
  std::string key;                        // reused, so a lookup allocates nothing

  // Records the entry under its key relative to the root (or compares it with the expected
  // snapshot's), and adds a regular file's bytes.
  WalkFailure add(const WalkContext& context, const std::string& path, const PassedEntry& entry);
};

// Whether the shares' entries matched every entry of context.expected below its root, each
// exactly once: none differed, no expected entry was matched twice, none was left over.
bool matchedEveryExpected(const WalkContext& context, std::span<const SnapshotShare> shares);

// A name that is not one plain component would place the entry outside its folder.
bool isPlainName(std::string_view name);

}  // namespace orvane
