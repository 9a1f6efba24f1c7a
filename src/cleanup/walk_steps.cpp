/*
 * Decides whether a tree walk may accept an entry, and gathers what was accepted. For each entry a
 * walk calls stopBefore, then EntryJudge::judge, then SnapshotShare::add; for a folder, asFolder
 * turns the passed entry into the state its children are judged in, so real path and protection
 * trail grow by one component instead of being worked out again. Once the shares are complete,
 * matchedEveryExpected holds them together against the expected snapshot.
 */
#include "cleanup/walk_steps.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/paths.h"
#include "platform/files_in_use.h"

namespace orvane {
namespace {

InspectionFailure failure(std::string_view message) { return InspectionFailure{std::string(message)}; }

std::int64_t nanosSinceEpoch(WallTime time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

std::int64_t nanosOf(std::int64_t seconds, std::int64_t nanos) { return seconds * 1'000'000'000 + nanos; }

}  // namespace

WalkFailure stopBefore(const WalkContext& context, int depth, std::size_t entriesBefore) {
  if (context.stop.stop_requested()) return failure(sentences::reviewCancelled);
  // With a limit of 80,000 the 80,000th entry still passes, having 79,999 before it; a depth equal
  // to its limit passes too.
  if (context.clock->uptime() - context.startUptime >= context.inspectionTimeLimit ||
      entriesBefore >= context.inspectionEntryLimit || depth > context.inspectionDepthLimit)
    return failure(sentences::inspectionLimit);
  return std::nullopt;
}

EntryJudge::EntryJudge(const WalkContext& context)
    : context_(context), cutoffNanos_(nanosSinceEpoch(context.cutoff)) {}

// The order of the checks decides which refusal is given: a failed metadata read is held back
// until the stamp, so missing access or protection is named first.
Result<PassedEntry, InspectionFailure> EntryJudge::judge(const FolderState& folder, const std::string& path,
                                                         std::string_view name) {
  // The metadata is read once, up front: it tells whether the entry is a link (which must be
  // resolved afresh) and whether it is a mount root (the protection rules' volume question).
  Result<FileStat> stat = folder.directory ? folder.directory->statChild(name) : statPath(path);
  PassedEntry entry;

  // Access and protection, judged by where the entry really is.
  if (context_.judgeEntries) {
    // A link below the item is judged by its own place, never by where it points: it is
    // recorded with its target text and moved as a link, leaving its target untouched.
    const bool isLink = stat && stat->type() == EntryType::symlink;
    const bool fromScratch = context_.resolveEveryEntry || !folder.directory;
    PathForms& forms = forms_;
    forms.standardized.assign(path);
    if (fromScratch) {
      // Resolving only the parent keeps the link itself in the path: with /a really at /b, the
      // link /a/l becomes /b/l.
      forms.resolved = isLink && folder.directory
                           ? appendComponent(resolved(std::string(parentPath(path))), name)
                           : resolved(path);
      entry.volume = VolumeFact::ask;
    } else {
      assignComponent(forms.resolved, folder.resolved, name);
      if (stat) entry.volume = volumeFact(stat->isMountRoot);
    }
    if (!grants_.containsResolved(forms.resolved)) return failure(sentences::accessMissingInside);
    if (context_.check) {
      if (auto reason = context_.check(forms, entry.volume)) return failure(*reason);
    } else {
      entry.trail = fromScratch || !folder.trail ? ProtectionTrail::of(forms)
                                                 : folder.trail->child(forms, name, folder.volume);
      if (auto reason = entry.trail->reason(forms, entry.volume, holdsPackageData(folder.place)))
        return failure(*reason);
    }
    // Only a folder's entries need its real path.
    if (stat && stat->type() == EntryType::directory) entry.resolved = forms.resolved;
  }

  entry.place = placeOfEntry(folder.place, name);

  // The stamp, the device and the recent-change rule.
  entry.allocated = stat ? stat->allocated : 0;
  auto stamp = FileStamp::from(std::move(stat), name, [&] {
    return folder.directory ? folder.directory->linkTarget(name) : linkDestination(path);
  });
  if (!stamp) return stamp.error();
  if (stamp->device != context_.rootDevice) return failure(sentences::otherFilesystem);
  if (context_.inUse)
    if (auto process = context_.inUse->user({stamp->device, stamp->inode}))
      return failure(sentences::inUse(process->program, process->pid));
  // Either time being later than the cutoff refuses the entry; one exactly at it passes. The
  // change time also catches new permissions, which leave the modification time alone.
  if (cutoffNanos_ < nanosOf(stamp->modifiedSeconds, stamp->modifiedNanos) ||
      cutoffNanos_ < nanosOf(stamp->changedSeconds, stamp->changedNanos))
    return failure(sentences::recentlyChanged(name));
  entry.stamp = std::move(stamp).value();
  return entry;
}

WalkFailure SnapshotShare::add(const WalkContext& context, const std::string& path, const PassedEntry& entry) {
  ++recorded;
  const bool isRoot = path.size() == context.root.size();
  if (context.expected && !isRoot) {
    // For the root /a/b and the path /a/b/c.txt the key starts at offset 5, past the slash: c.txt.
    key.assign(path, context.root.size() + 1);
    auto found = context.expected->entries.find(key);
    // A difference does not end the walk; it is noted, and later entries are still checked and
    // summed.
    if (found == context.expected->entries.end() || found->second != entry.stamp)
      differs = true;
    else
      matched.push_back(&found->second);
  } else if (context.recordEntries) {
    if (parts.empty() || parts.back().size() == kBlock) parts.emplace_back().reserve(kBlock);
    parts.back().emplace_back(isRoot ? std::string(".") : path.substr(context.root.size() + 1), entry.stamp);
  }
  if (entry.stamp.isRegularFile() && entry.stamp.size >= 0) {
    if (__builtin_add_overflow(bytes, entry.stamp.size, &bytes))
      return failure(sentences::sizeUnreliable);
    // Unlike the byte total, an overflow here does not refuse the entry; -1 then stays, since
    // nothing more is added to it.
    if (allocated >= 0 && __builtin_add_overflow(allocated, entry.allocated, &allocated)) allocated = -1;
  }
  return std::nullopt;
}

bool matchedEveryExpected(const WalkContext& context, std::span<const SnapshotShare> shares) {
  // The root's entry must be there, because the count below leaves it out by subtracting one.
  if (!context.expected || !context.expected->entries.contains(".")) return false;
  std::vector<const FileStamp*> matched;
  for (const SnapshotShare& share : shares) {
    if (share.differs) return false;
    matched.insert(matched.end(), share.matched.begin(), share.matched.end());
  }
  // Distinct matches as many as the expected entries below the root: each was met once.
  std::sort(matched.begin(), matched.end());
  // With ".", "a" and "b" expected, two different pointers are needed; meeting "a" twice also
  // gives two, but equal neighbours reveal it.
  return std::adjacent_find(matched.begin(), matched.end()) == matched.end() &&
         matched.size() == context.expected->entries.size() - 1;
}

// The state points into this entry and the opened folder, so both must stay in place while the
// children are walked.
FolderState PassedEntry::asFolder(const Directory& opened, const std::vector<DirEntry>& listing) const {
  const bool holdsConfig = std::any_of(listing.begin(), listing.end(), [](const DirEntry& child) {
    return child.name == kEnvironmentConfig && child.type != EntryType::directory;
  });
  return {&opened, trail ? &*trail : nullptr, volume, resolved, placeOfFolder(place, holdsConfig)};
}

// A slash would lead further down, and "." and ".." name the folder itself and its parent; a name
// such as "..a" passes.
bool isPlainName(std::string_view name) {
  return name.find('/') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace orvane
