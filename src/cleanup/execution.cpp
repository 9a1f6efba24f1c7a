#include "cleanup/execution.h"

#include <mutex>

#include "cleanup/action_log.h"
#include "cleanup/request_validation.h"
#include "core/byte_text.h"
#include "core/granted_paths.h"
#include "core/paths.h"

namespace orvane {

namespace sentences {
std::string progress(std::size_t index, std::size_t count) {
  return "Rechecking and moving " + std::to_string(index) + " of " + std::to_string(count) + "\u2026";
}
}  // namespace sentences

namespace {

std::mutex& cleanupLock() {
  static std::mutex lock;
  return lock;
}

// The checks and the move of one item while the lock is held; the failure's message, or the
// place the item went.
Result<std::string, InspectionFailure> checkAndMove(const ReviewedItem& item, WallTime start,
                                                    const CleanupServices& services) {
  const CleanupRequest& request = item.request;
  const TreeSnapshot& reviewed = item.snapshot;
  auto failure = [](std::string message) { return InspectionFailure{std::move(message)}; };

  if (auto reason = validateRequest(request, services.apps, services.clock)) return failure(*reason);
  if (auto error = ActionLog::write(actions::moveIntent, reviewed.bytes, request.url, "", services.clock))
    return failure(*error + std::string(sentences::nothingMovedForItem));

  // The same inspection as the review's, with this item's start time.
  auto again = inspectTree(request.url, services.clock, {}, start);
  if (!again) return again.error();
  if (again.value() != reviewed) return failure(std::string(sentences::contentsChanged));

  auto reviewedRoot = reviewed.entries.find(".");
  if (!GrantedPaths::shared().contains(request.url) || reviewedRoot == reviewed.entries.end())
    return failure(std::string(sentences::identityChanged));
  auto third = FileStamp::read(standardized(request.url));
  if (!third || third.value() != reviewedRoot->second) return failure(std::string(sentences::identityChanged));

  if (auto reason = validateRequest(request, services.apps, services.clock)) return failure(*reason);

  const ItemIdentity identity{reviewedRoot->second.device, reviewedRoot->second.inode};
  auto moved = services.trash.moveToTrash(request.url, identity);
  if (!moved) return failure(moved.error().description);
  return std::move(moved).value();
}

}  // namespace

void recheckAndMove(const ReviewedItem& item, TrashResult& result, const CleanupServices& services) {
  const WallTime start = services.clock.now();
  const std::string path = pathText(item.request.url);

  std::optional<Result<std::string, InspectionFailure>> outcome;
  {
    std::unique_lock lock(cleanupLock(), std::try_to_lock);
    if (!lock.owns_lock())
      outcome = InspectionFailure{std::string(sentences::anotherCleanup)};
    else
      outcome = checkAndMove(item, start, services);
  }

  if (!*outcome) {
    const std::string& message = outcome->error().message;
    result.skipped.push_back({path, message});
    if (auto error = ActionLog::write(actions::blockedOrFailed, -1, item.request.url, message, services.clock))
      result.warnings.push_back(*error);
    return;
  }
  result.moved += 1;
  result.movedBytes += item.snapshot.bytes;
  const std::string note = "Trash destination: " + pathText(outcome->value());
  if (auto error = ActionLog::write(actions::trashed, item.snapshot.bytes, item.request.url, note, services.clock))
    result.warnings.push_back(*error + std::string(sentences::movedSeeTrash));
}

TrashResult runCleanup(const std::vector<ReviewedItem>& items, std::vector<SkippedItem> blocked,
                       const CleanupServices& services, const std::function<void(std::size_t, std::size_t)>& beforeItem) {
  TrashResult result;
  result.skipped = std::move(blocked);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (beforeItem) beforeItem(i + 1, items.size());
    recheckAndMove(items[i], result, services);
  }
  return result;
}

std::string summaryText(const TrashResult& result) {
  std::string text = result.moved > 0 ? "Moved " + std::to_string(result.moved) + " item" +
                                            (result.moved == 1 ? "" : "s") + " (" + byteText(result.movedBytes) +
                                            ") to the Trash."
                                      : "Nothing was moved.";
  if (!result.skipped.empty()) text += " Blocked or skipped " + std::to_string(result.skipped.size()) + ".";
  return text;
}

}  // namespace orvane
