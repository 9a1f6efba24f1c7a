#include "cleanup/shared_tree_walk.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "cleanup/walk_steps.h"
#include "core/paths.h"
#include "core/shared_folder_walk.h"

namespace orvane {
namespace {

// A folder that passed its checks, from the moment it is found until it and everything below
// it are walked; then it is read again through its parent, as the one-thread walk does after
// its last entry.
struct FolderNode {
  std::shared_ptr<const Directory> parent;  // null for the walk's first entry, read by path
  std::string name;
  std::string path;
  int depth = 0;
  PassedEntry entry;
  std::shared_ptr<FolderNode> up;  // the folder holding this one
  std::atomic<std::size_t> open{1};  // its own listing, and each folder found in it not yet done
};

using Node = std::shared_ptr<FolderNode>;

class SharedTreeWalk {
 public:
  explicit SharedTreeWalk(WalkContext& context)
      : context_(context), shares_(context.threads), paths_(context.threads) {
    judges_.reserve(context.threads);
    for (std::size_t i = 0; i < context.threads; ++i) judges_.emplace_back(context);
  }

  WalkFailure run(const std::string& location, int depth) {
    // The first entry alone, read by path, as the one-thread walk reads it.
    if (auto stop = stopBefore(context_, depth, 0)) return stop;
    auto entry = judges_[0].judge(FolderState{}, location, lastComponent(location));
    if (!entry) return entry.error();
    if (auto failed = shares_[0].add(context_, location, entry.value())) return failed;
    recorded_ = 1;

    bool passed = true;
    if (entry->stamp.isDirectory()) {
      auto first = std::make_shared<FolderNode>();
      first->name = std::string(lastComponent(location));
      first->path = location;
      first->depth = depth;
      first->entry = std::move(entry).value();
      passed = walk_.run(std::move(first), context_.threads, [this](const Node& node, std::size_t thread,
                                                                    std::vector<Node>& found) {
        return listFolder(node, thread, found);
      });
    }
    if (passed) merge();
    return failure_;
  }

 private:
  // Checks and records every entry of one folder; its subfolders go to `found`.
  bool listFolder(const Node& node, std::size_t thread, std::vector<Node>& found) {
    auto opened = node->parent ? node->parent->openChild(node->name) : Directory::open(node->path);
    if (!opened) return refuse(sentences::couldNotInspect(node->name, opened.error().description));
    auto folder = std::make_shared<const Directory>(std::move(opened).value());
    // The folder opened must be the one stamped, not something swapped in since.
    auto now = folder->stat();
    if (!now || now->device != node->entry.stamp.device || now->inode != node->entry.stamp.inode)
      return refuse(sentences::folderChanged);
    auto children = folder->entries();
    if (!children) return refuse(sentences::couldNotInspect(node->name, children.error().description));
    // A tree with more entries than the limit is refused; which entry meets the limit first
    // is the one-thread walk's to say.
    if (recorded_.fetch_add(children->size(), std::memory_order_relaxed) + children->size() >
        context_.inspectionEntryLimit)
      return refuse(sentences::inspectionLimit);

    const FolderState state = node->entry.asFolder(*folder, children.value());
    EntryJudge& judge = judges_[thread];
    SnapshotShare& share = shares_[thread];
    std::string& path = paths_[thread].text;
    for (const DirEntry& child : children.value()) {
      if (walk_.ended()) return false;
      if (!isPlainName(child.name)) return refuse(sentences::movedOutsideParent);
      assignComponent(path, node->path, child.name);
      if (auto stop = stopBefore(context_, node->depth + 1, 0)) return refuse(std::move(*stop));
      auto entry = judge.judge(state, path, child.name);
      if (!entry) return refuse(std::move(entry).error());
      if (auto failed = share.add(context_, path, entry.value())) return refuse(std::move(*failed));
      if (!entry->stamp.isDirectory()) continue;
      auto sub = std::make_shared<FolderNode>();
      sub->parent = folder;
      sub->name = child.name;
      sub->path = path;
      sub->depth = node->depth + 1;
      sub->entry = std::move(entry).value();
      sub->up = node;
      node->open.fetch_add(1, std::memory_order_relaxed);
      found.push_back(std::move(sub));
    }
    return finished(node);
  }

  // One more part of `node` is done; when it was the last, the folder is read again and its
  // own folder is told. False when a folder changed during the walk.
  bool finished(Node node) {
    while (node && node->open.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      auto again = node->parent ? FileStamp::read(*node->parent, node->name) : FileStamp::read(node->path);
      if (!again) return refuse(std::move(again).error());
      if (again.value() != node->entry.stamp) return refuse(sentences::folderChanged);
      node = node->up;
    }
    return true;
  }

  // The first refusal met, on whichever thread; the walk then ends.
  bool refuse(InspectionFailure failure) {
    std::lock_guard guard(failureLock_);
    if (!failure_) failure_ = std::move(failure);
    return false;
  }
  bool refuse(std::string_view sentence) { return refuse(InspectionFailure{std::string(sentence)}); }

  // The threads' parts into the context, as one snapshot.
  void merge() {
    TreeSnapshot snapshot;
    std::int64_t allocated = 0;
    std::size_t recorded = 0;
    std::vector<SnapshotEntries::Part> parts;
    for (auto& share : shares_) {
      if (__builtin_add_overflow(snapshot.bytes, share.bytes, &snapshot.bytes)) {
        refuse(sentences::sizeUnreliable);
        return;
      }
      if (allocated < 0 || share.allocated < 0 || __builtin_add_overflow(allocated, share.allocated, &allocated))
        allocated = -1;
      recorded += share.recorded;
      for (auto& part : share.parts) parts.push_back(std::move(part));
    }
    snapshot.entries = SnapshotEntries::fromParts(std::move(parts));
    context_.matchedExpected = matchedEveryExpected(context_, shares_);
    context_.snapshot = std::move(snapshot);
    context_.allocated = allocated;
    context_.entriesSeen = recorded;
  }

  WalkContext& context_;
  std::vector<EntryJudge> judges_;
  std::vector<SnapshotShare> shares_;
  // Each thread's entry path, rebuilt in place for every entry.
  struct alignas(64) EntryPath {
    std::string text;
  };
  std::vector<EntryPath> paths_;
  std::atomic<std::size_t> recorded_{0};
  SharedFolderWalk<Node> walk_;
  std::mutex failureLock_;
  WalkFailure failure_;
};

}  // namespace

WalkFailure walkTreeShared(const std::string& location, int depth, WalkContext& context) {
  return SharedTreeWalk(context).run(location, depth);
}

}  // namespace orvane
