/*
 * Inspects one item for three uses: a review that keeps every entry, a recheck against an earlier
 * snapshot, and a scan that keeps only a verdict and a size. All three go through `inspect`, which
 * checks the path, stamps the root, walks the tree and stamps the root again. Results beyond the
 * snapshot come back in the caller's WalkContext, which is read once the walk has succeeded.
 */
#include "cleanup/inspection.h"

#include "core/granted_paths.h"
#include "core/paths.h"
#include "platform/files_in_use.h"
#include "safety/mount_boundary.h"

namespace orvane {

// The context keeps the address of `clock`, so the clock must outlive the walk. The cutoff counts
// back from `start`, not from now, so an earlier start gives an earlier cutoff.
WalkContext makeWalkContext(const std::string& item, const FileStamp& rootStamp, WallTime start,
                            std::chrono::nanoseconds startUptime, const Clock& clock, std::stop_token stop) {
  WalkContext context;
  context.root = item;
  context.rootDevice = rootStamp.device;
  context.startUptime = startUptime;
  context.cutoff = start - kRecentChangeWindow;
  context.clock = &clock;
  context.stop = std::move(stop);
  context.threads = kInspectionThreads;
  return context;
}

Inspection inspectTree(const std::string& location, const Clock& clock, std::stop_token stop,
                       const FilesInUse* inUse) {
  return inspectTree(location, clock, std::move(stop), clock.now(), inUse);
}

namespace {

// The inspection, leaving its walk's context (with the allocated bytes it read) in `context`.
Inspection inspect(const std::string& location, const Clock& clock, std::stop_token stop, WallTime start,
                   const FilesInUse* inUse, WalkContext& context, bool recordEntries = true,
                   const TreeSnapshot* expected = nullptr) {
  const std::string item = standardized(location);
  if (!GrantedPaths::shared().contains(item)) return InspectionFailure{std::string(sentences::accessMissing)};
  // A path that resolves to anything but itself passes through a link somewhere, so the walk would
  // cover another place than the one named.
  if (resolved(item) != item) return InspectionFailure{std::string(sentences::throughLink)};
  if (auto beyond = mountBoundaryReason(item)) return InspectionFailure{*beyond};

  const auto startUptime = clock.uptime();
  auto rootStamp = FileStamp::read(item);
  if (!rootStamp) return rootStamp.error();

  context = makeWalkContext(item, rootStamp.value(), start, startUptime, clock, std::move(stop));
  context.recordEntries = recordEntries;
  context.expected = expected;
  // Declared outside the `if` because the context keeps a pointer to it for the whole walk. That
  // pointer ends with this function, so callers read only results from the context.
  std::optional<FilesInUse> ownPass;
  if (!inUse) inUse = &ownPass.emplace(FilesInUse::read());
  context.inUse = inUse;
  // A scan inspects its findings side by side, a thread each.
  if (!recordEntries) context.threads = 1;
  if (auto failure = walkTree(item, 0, context)) return *failure;

  // Adding or removing a direct child during the walk alters the root's times, so a differing
  // second stamp voids the snapshot. A change deeper down does not show here.
  auto again = FileStamp::read(item);
  if (!again) return again.error();
  if (again.value() != rootStamp.value()) return InspectionFailure{std::string(sentences::itemChanged)};
  return std::move(context.snapshot);
}

}  // namespace

Inspection inspectTree(const std::string& location, const Clock& clock, std::stop_token stop, WallTime start,
                       const FilesInUse* inUse) {
  WalkContext context;
  return inspect(location, clock, std::move(stop), start, inUse, context);
}

// The empty stop token means a recheck cannot be cancelled once begun.
Result<bool, InspectionFailure> recheckTree(const std::string& location, const Clock& clock, WallTime start,
                                            const FilesInUse* inUse, const TreeSnapshot& reviewed) {
  WalkContext context;
  auto walked = inspect(location, clock, {}, start, inUse, context, /*recordEntries=*/true, &reviewed);
  if (!walked) return walked.error();
  // The root's stamps are compared here in full, status-change time included, unlike the check
  // after the move, which must allow for the rename.
  auto root = walked->entries.find(".");
  auto reviewedRoot = reviewed.entries.find(".");
  return context.matchedExpected && walked->bytes == reviewed.bytes && root != walked->entries.end() &&
         reviewedRoot != reviewed.entries.end() && root->second == reviewedRoot->second;
}

// The count of entries seen includes the item itself, hence the minus one: with a limit of 10, 11
// seen still gives a size and 12 gives -1.
MeasuredInspection inspectAndMeasure(const std::string& location, const Clock& clock, std::stop_token stop,
                                     std::size_t sizeEntryLimit, const FilesInUse* inUse) {
  WalkContext context;
  auto inspection = inspect(location, clock, std::move(stop), clock.now(), inUse, context, /*recordEntries=*/false);
  if (!inspection) return {inspection.error(), -1};
  // The size walk counts the entries below the item and gives up past its limit.
  return {std::nullopt, context.entriesSeen - 1 <= sizeEntryLimit ? context.allocated : -1};
}

}  // namespace orvane
