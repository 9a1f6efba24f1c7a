#include "cleanup/tree_snapshot.h"

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "safety/protection_trail.h"

namespace orvane {

namespace sentences {
std::string recentlyChanged(std::string_view name) {
  return "Recently changed: " + std::string(name) +
         ". Wait at least 15 minutes after work stops, then review again.";
}
std::string couldNotInspect(std::string_view name, std::string_view error) {
  return "Could not inspect all of " + std::string(name) + ": " + std::string(error);
}
}  // namespace sentences

namespace {

using Failure = std::optional<InspectionFailure>;

Failure fail(std::string_view message) { return InspectionFailure{std::string(message)}; }

std::int64_t nanosSinceEpoch(WallTime time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

std::int64_t nanosOf(std::int64_t seconds, std::int64_t nanos) { return seconds * 1'000'000'000 + nanos; }

// One walk. Entries are read relative to their parent's open descriptor, so each costs one
// metadata call; the root (no parent descriptor) is read by path.
class TreeWalk {
 public:
  explicit TreeWalk(WalkContext& context) : context_(context), cutoffNanos_(nanosSinceEpoch(context.cutoff)) {}

  // `folder` is the parent's protection state and `folderVolume` its volume fact; both are
  // absent for the walk's first entry, which has no parent descriptor either.
  Failure walk(const Directory* parent, const ProtectionTrail* folder, VolumeFact folderVolume,
               const std::string& parentResolved, const std::string& path, std::string_view name, int depth) {
    // 1–2: cancellation and limits, before anything is read.
    if (context_.stop.stop_requested()) return fail(sentences::reviewCancelled);
    if (context_.clock->uptime() - context_.startUptime >= context_.inspectionTimeLimit ||
        context_.entriesSeen >= context_.inspectionEntryLimit || depth > context_.inspectionDepthLimit)
      return fail(sentences::inspectionLimit);

    // The metadata is read once, up front: it tells whether the entry is a link (which must be
    // resolved afresh) and whether it is a mount root (the protection rules' volume question).
    Result<FileStat> stat = parent ? parent->statChild(name) : statPath(path);
    const bool isLink = stat && stat->type() == EntryType::symlink;
    PathForms forms{path, {}};
    VolumeFact volume = VolumeFact::unknown;
    const bool fromScratch = context_.resolveEveryEntry || isLink || !folder;
    if (fromScratch) {
      forms.resolved = resolved(path);
      volume = VolumeFact::ask;
    } else {
      forms.resolved = appendComponent(parentResolved, name);
      if (stat) volume = volumeFact(stat->isMountRoot);
    }

    // 3–4: access and protection, judged by where the entry really is.
    if (context_.checkAccess && !grants_.containsResolved(forms.resolved)) return fail(sentences::accessMissingInside);
    std::optional<ProtectionTrail> trail;
    if (context_.check) {
      if (auto reason = context_.check(forms, volume)) return fail(*reason);
    } else {
      trail = fromScratch ? ProtectionTrail::of(forms) : folder->child(forms, name, folderVolume);
      if (auto reason = trail->reason(forms, volume)) return fail(*reason);
    }

    // 5–7: the stamp, the device and the recent-change rule.
    const std::int64_t allocated = stat ? stat->allocated : 0;
    auto stamp = FileStamp::from(std::move(stat), name, [&] {
      return parent ? parent->linkTarget(name) : linkDestination(path);
    });
    if (!stamp) return stamp.error();
    if (stamp->device != context_.rootDevice) return fail(sentences::otherFilesystem);
    if (cutoffNanos_ < nanosOf(stamp->modifiedSeconds, stamp->modifiedNanos) ||
        cutoffNanos_ < nanosOf(stamp->changedSeconds, stamp->changedNanos))
      return fail(sentences::recentlyChanged(name));

    // 8: the key, relative to the root.
    ++context_.entriesSeen;
    if (context_.recordEntries) {
      std::string key = path.size() == context_.root.size() ? std::string(".") : path.substr(context_.root.size() + 1);
      context_.snapshot.entries.insert_or_assign(std::move(key), stamp.value());
    }

    // 9: by type.
    if (stamp->isDirectory())
      return walkFolder(parent, trail ? &*trail : nullptr, volume, forms.resolved, path, name, depth, stamp.value());
    if (stamp->isRegularFile() && stamp->size >= 0) {
      if (__builtin_add_overflow(context_.snapshot.bytes, stamp->size, &context_.snapshot.bytes))
        return fail(sentences::sizeUnreliable);
      if (context_.allocated >= 0 && __builtin_add_overflow(context_.allocated, allocated, &context_.allocated))
        context_.allocated = -1;
    }
    return std::nullopt;
  }

 private:
  Failure walkFolder(const Directory* parent, const ProtectionTrail* trail, VolumeFact volume,
                     const std::string& resolvedPath, const std::string& path, std::string_view name, int depth,
                     const FileStamp& stamp) {
    auto folder = parent ? parent->openChild(name) : Directory::open(path);
    if (!folder) return fail(sentences::couldNotInspect(name, folder.error().description));
    // The folder opened must be the one just stamped, not something swapped in since.
    auto opened = folder->stat();
    if (!opened || opened->device != stamp.device || opened->inode != stamp.inode)
      return fail(sentences::folderChanged);
    auto children = folder->entries();
    if (!children) return fail(sentences::couldNotInspect(name, children.error().description));

    for (const DirEntry& child : children.value()) {
      // The child's path must lie directly in this folder: a name that is not one plain
      // component would place it elsewhere.
      if (child.name.find('/') != std::string::npos || child.name == "." || child.name == "..")
        return fail(sentences::movedOutsideParent);
      std::string childPath = appendComponent(path, child.name);
      if (auto failure = walk(&folder.value(), trail, volume, resolvedPath, childPath, child.name, depth + 1))
        return failure;
    }

    auto again = parent ? FileStamp::read(*parent, name) : FileStamp::read(path);
    if (!again) return again.error();
    if (again.value() != stamp) return fail(sentences::folderChanged);
    return std::nullopt;
  }

  WalkContext& context_;
  const std::int64_t cutoffNanos_;
  GrantedPaths::Reader grants_{GrantedPaths::shared()};
};

}  // namespace

std::optional<InspectionFailure> walkTree(const std::string& location, int depth, WalkContext& context) {
  // A walk started below the root has no parent descriptor either; it reads its first entry by path.
  return TreeWalk(context).walk(nullptr, nullptr, VolumeFact::unknown, {}, location, lastComponent(location), depth);
}

}  // namespace orvane
