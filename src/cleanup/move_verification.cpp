/*
 * Decides whether an item found in the Trash is the tree that was reviewed, either from two
 * finished snapshots or by walking it afresh. Both ways excuse only the root's status-change time.
 */
#include "cleanup/move_verification.h"

#include "cleanup/inspection.h"

namespace orvane {

// Copying that one time across lets the defaulted equality judge all other fields, including any
// added later.
bool sameRootAfterRename(const FileStamp& reviewed, const FileStamp& moved) {
  FileStamp renamed = moved;
  renamed.changedSeconds = reviewed.changedSeconds;
  renamed.changedNanos = reviewed.changedNanos;
  return renamed == reviewed;
}

bool sameAfterRename(const TreeSnapshot& reviewed, const TreeSnapshot& moved) {
  // With equal counts, finding every reviewed key also proves there are no extra entries.
  if (reviewed.bytes != moved.bytes || reviewed.entries.size() != moved.entries.size()) return false;
  for (const auto& [key, stamp] : reviewed.entries) {
    auto found = moved.entries.find(key);
    if (found == moved.entries.end()) return false;
    if (key == ".") {
      if (!sameRootAfterRename(stamp, found->second)) return false;
    } else if (found->second != stamp) {
      return false;
    }
  }
  return true;
}

MoveCheck checkMovedItem(const std::string& location, const TreeSnapshot& reviewed, const Clock& clock) {
  auto root = reviewed.entries.find(".");
  // Without a reviewed root the answer is "not the same" with no stop reason, which reads as a
  // change.
  if (root == reviewed.entries.end()) return {};
  WalkContext context;
  context.root = location;
  context.rootDevice = root->second.device;
  context.startUptime = clock.uptime();
  // No time can be later than this, so the move's own fresh change time cannot count as recent.
  context.cutoff = WallTime::max();
  context.clock = &clock;
  context.judgeEntries = false;
  context.threads = kInspectionThreads;
  // Each entry below the root is compared as it is met; the root by the rename's rule.
  context.expected = &reviewed;
  if (auto stopped = walkTree(location, 0, context)) return {false, std::move(stopped)};
  auto movedRoot = context.snapshot.entries.find(".");
  return {context.matchedExpected && context.snapshot.bytes == reviewed.bytes &&
              movedRoot != context.snapshot.entries.end() && sameRootAfterRename(root->second, movedRoot->second),
          std::nullopt};
}

}  // namespace orvane
