#include "cleanup/move_verification.h"

#include "cleanup/inspection.h"

namespace orvane {

bool sameAfterRename(const TreeSnapshot& reviewed, const TreeSnapshot& moved) {
  if (reviewed.bytes != moved.bytes || reviewed.entries.size() != moved.entries.size()) return false;
  for (const auto& [key, stamp] : reviewed.entries) {
    auto found = moved.entries.find(key);
    if (found == moved.entries.end()) return false;
    if (key != ".") {
      if (found->second != stamp) return false;
      continue;
    }
    FileStamp renamed = found->second;
    renamed.changedSeconds = stamp.changedSeconds;
    renamed.changedNanos = stamp.changedNanos;
    if (renamed != stamp) return false;
  }
  return true;
}

MoveCheck checkMovedItem(const std::string& location, const TreeSnapshot& reviewed, const Clock& clock) {
  auto root = reviewed.entries.find(".");
  if (root == reviewed.entries.end()) return {};
  WalkContext context;
  context.root = location;
  context.rootDevice = root->second.device;
  context.startUptime = clock.uptime();
  context.cutoff = WallTime::max();
  context.clock = &clock;
  context.judgeEntries = false;
  context.threads = kInspectionThreads;
  if (auto stopped = walkTree(location, 0, context)) return {false, std::move(stopped)};
  return {sameAfterRename(reviewed, context.snapshot), std::nullopt};
}

}  // namespace orvane
