/*
 * Adds up the allocated bytes of what a category would clean. measureTarget gathers units from
 * each location, either the location itself or its accepted children, and sizes them through
 * allocatedSize, which answers directly for a regular file and otherwise starts the shared walk.
 * One failure discards the running total and returns kIncomplete with its reason.
 */
#include "quickclean/size_measurement.h"

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "quickclean/shared_size_walk.h"
#include "quickclean/target_catalogue.h"

namespace orvane {
namespace {

constexpr std::int64_t kIncomplete = -1;

}  // namespace

std::int64_t allocatedSize(const std::string& location, std::stop_token stop, std::size_t entryLimit,
                           std::size_t threads) {
  const PathForms forms = pathForms(location);
  const GrantedPaths& grants = GrantedPaths::shared();
  if (!grants.containsResolved(forms.resolved)) return kIncomplete;
  auto stat = statPath(forms.standardized);
  if (!stat || stat->type() == EntryType::symlink) return kIncomplete;
  if (stat->type() == EntryType::regular) return stat->allocated;

  // No countedLinks set is given, so a file of 4096 allocated bytes linked twice below the folder
  // adds 8192.
  return walkAllocatedSize({.root = forms, .entryLimit = entryLimit, .threads = threads, .stop = stop});
}

TargetMeasurement measureTarget(const Target& target, const Clock& clock, std::stop_token stop) {
  auto failed = [&target](std::string_view issue) { return TargetMeasurement{target.id, kIncomplete, std::string(issue)}; };
  std::int64_t total = 0;
  for (const auto& location : TargetCatalogue::locations(target)) {
    if (!GrantedPaths::shared().contains(location)) return failed(sentences::folderAccessRequired);
    const std::string standard = standardized(location);
    if (resolved(standard) != standard) return failed(sentences::redirectedFolder);
    if (auto stat = statPath(standard); !stat) {
      // A missing location adds nothing; a category with none of its folders measures 0 and does
      // not fail.
      if (stat.error().isNoSuchFile()) continue;
      return failed(stat.error().description);
    }

    std::vector<std::string> units;
    if (target.kind == CleanKind::whole) {
      units.push_back(location);
    } else {
      auto names = listNames(standard);
      if (!names) return failed(names.error().description);
      for (const auto& name : names.value()) {
        std::string child = appendComponent(location, name);
        if (TargetCatalogue::accepts(target, child, location, clock)) units.push_back(std::move(child));
      }
    }
    for (const auto& unit : units) {
      if (stop.stop_requested()) return failed(sentences::measurementCancelled);
      // A stop during this call can come back as -1 and be reported as incomplete; one seen
      // between units is reported as cancelled.
      const std::int64_t size = allocatedSize(unit, stop);
      if (size < 0) return failed(sentences::incompleteMeasurement);
      if (__builtin_add_overflow(total, size, &total)) return failed(sentences::sizeNotMeasured);
    }
  }
  return TargetMeasurement{target.id, total, std::nullopt};
}

}  // namespace orvane
