#include "cleanup/tree_snapshot.h"

#include "cleanup/shared_tree_walk.h"
#include "cleanup/walk_steps.h"
#include "core/paths.h"

namespace orvane {

namespace sentences {
std::string recentlyChanged(std::string_view name) {
  return "Recently changed: " + std::string(name) +
         ". Wait at least 15 minutes after work stops, then review again.";
}
std::string couldNotInspect(std::string_view name, std::string_view error) {
  return "Could not inspect all of " + std::string(name) + ": " + std::string(error);
}
std::string inUse(std::string_view program, long pid) {
  return "In use by " + std::string(program) + " (process " + std::to_string(pid) + "). Close it, then review again.";
}
}  // namespace sentences

namespace {

InspectionFailure failure(std::string_view message) { return InspectionFailure{std::string(message)}; }

// The walk on one thread: depth-first and pre-order, in listing order. Entries are read
// relative to their folder's open descriptor, so each costs one metadata call; the first
// entry (no folder descriptor) is read by path.
class OneThreadWalk {
 public:
  explicit OneThreadWalk(WalkContext& context) : context_(context), judge_(context) {}

  WalkFailure run(const std::string& location, int depth) {
    path_ = location;
    auto failed = walk(FolderState{}, lastComponent(location), depth);
    context_.matchedExpected = matchedEveryExpected(context_, {&share_, 1});
    context_.snapshot.entries = SnapshotEntries::fromParts(std::move(share_.parts));
    context_.snapshot.bytes = share_.bytes;
    context_.allocated = share_.allocated;
    context_.entriesSeen = share_.recorded;
    return failed;
  }

 private:
  // The entry at path_, named `name` in `folder`.
  WalkFailure walk(const FolderState& folder, std::string_view name, int depth) {
    if (auto stop = stopBefore(context_, depth, share_.recorded)) return stop;
    auto entry = judge_.judge(folder, path_, name);
    if (!entry) return entry.error();
    if (auto failed = share_.add(context_, path_, entry.value())) return failed;
    if (entry->stamp.isDirectory()) return walkFolder(folder, name, depth, entry.value());
    return std::nullopt;
  }

  WalkFailure walkFolder(const FolderState& parent, std::string_view name, int depth, const PassedEntry& entry) {
    auto opened = parent.directory ? parent.directory->openChild(name) : Directory::open(path_);
    if (!opened) return failure(sentences::couldNotInspect(name, opened.error().description));
    // The folder opened must be the one just stamped, not something swapped in since.
    auto now = opened->stat();
    if (!now || now->device != entry.stamp.device || now->inode != entry.stamp.inode)
      return failure(sentences::folderChanged);
    auto children = opened->entries();
    if (!children) return failure(sentences::couldNotInspect(name, children.error().description));

    const FolderState folder = entry.asFolder(opened.value(), children.value());
    // Each entry's path is this folder's with the entry's name after it, taken off again.
    const std::size_t length = path_.size();
    const bool separator = path_.empty() || path_.back() != '/';
    for (const DirEntry& child : children.value()) {
      if (!isPlainName(child.name)) return failure(sentences::movedOutsideParent);
      path_.resize(length);
      if (separator) path_ += '/';
      path_ += child.name;
      if (auto failed = walk(folder, child.name, depth + 1)) return failed;
    }
    path_.resize(length);

    auto again = parent.directory ? FileStamp::read(*parent.directory, name) : FileStamp::read(path_);
    if (!again) return again.error();
    if (again.value() != entry.stamp) return failure(sentences::folderChanged);
    return std::nullopt;
  }

  WalkContext& context_;
  EntryJudge judge_;
  SnapshotShare share_;
  std::string path_;  // the path of the entry being walked
};

}  // namespace

std::optional<InspectionFailure> walkTree(const std::string& location, int depth, WalkContext& context) {
  if (context.threads <= 1) return OneThreadWalk(context).run(location, depth);
  auto met = walkTreeShared(location, depth, context);
  if (!met) return std::nullopt;
  // The threads meet refusals in no fixed order: the one-thread walk names the one a walk in
  // listing order meets first. A tree that changed in between keeps the refusal already met.
  auto first = OneThreadWalk(context).run(location, depth);
  return first ? first : met;
}

}  // namespace orvane
