/*
 * Sorts requests into reviewed items and blocked entries with a reason. Duplicates go first, so
 * the limit counts distinct paths; then each request meets the containment test, validation and
 * inspection in that order, and the first refusal is the one recorded. A stop seen between
 * requests discards the whole plan.
 */
#include "cleanup/make_plan.h"

#include <unordered_set>

#include "cleanup/request_validation.h"
#include "core/paths.h"
#include "platform/files_in_use.h"

namespace orvane {
namespace {

// The first request for a path wins and the order of the rest is kept.
std::vector<CleanupRequest> withoutDuplicates(std::vector<CleanupRequest> requests) {
  std::unordered_set<std::string> seen;
  std::vector<CleanupRequest> unique;
  for (auto& request : requests)
    if (seen.insert(pathText(standardized(request.url))).second) unique.push_back(std::move(request));
  return unique;
}

// Whether `path` begins with another request's path followed by "/" (an equal path is not
// "another"; "/" followed by "/" begins no path text).
bool containedInAnother(const std::string& path, const std::unordered_set<std::string>& all) {
  // Climbs by whole components: "/a/b/c" looks up "/a/b", then "/a", so "/a/bc" is never taken to
  // lie inside "/a/b".
  for (std::string_view parent = parentPath(path); !parent.empty() && parent != "/"; parent = parentPath(parent))
    if (all.contains(std::string(parent))) return true;
  return false;
}

}  // namespace

std::optional<CleanupPlan> makePlan(CleanupInput input, const RunningApplications& apps, const Clock& clock,
                                    std::stop_token stop) {
  const std::vector<CleanupRequest> requests = withoutDuplicates(std::move(input.requests));
  CleanupPlan plan;
  plan.blocked = std::move(input.blocked);

  // At 1,001 distinct requests nothing is inspected and a single entry stands for them all; 1,000
  // still pass.
  if (requests.size() > kReviewItemLimit) {
    plan.blocked.push_back({std::string(sentences::selection), std::string(sentences::tooManyItems)});
  } else {
    // Filled before the loop so a child listed ahead of its parent is still caught, even when the
    // parent itself ends up blocked.
    std::unordered_set<std::string> paths;
    for (const auto& request : requests) paths.insert(pathText(request.url));
    // One pass over the processes for the whole review, read when the first item is inspected.
    std::optional<FilesInUse> inUse;
    auto batchPass = [&]() -> const FilesInUse* { return inUse ? &*inUse : &inUse.emplace(FilesInUse::read()); };
    for (const auto& request : requests) {
      if (stop.stop_requested()) return std::nullopt;
      const std::string path = pathText(request.url);
      if (containedInAnother(path, paths)) {
        plan.blocked.push_back({path, std::string(sentences::alreadyContained)});
      } else if (auto reason = validateRequest(request, apps, clock)) {
        plan.blocked.push_back({path, *reason});
      } else if (auto snapshot = inspectTree(request.url, clock, stop, batchPass())) {
        plan.items.push_back(ReviewedItem{request, std::move(snapshot).value()});
      } else {
        plan.blocked.push_back({path, snapshot.error().message});
      }
    }
  }
  plan.created = clock.now();
  return plan;
}

}  // namespace orvane
