/*
 * Turns the words given to `review` and `clean` into a checked selection, and that into the
 * cleanup requests to inspect. parseSelection runs first and makes sure there is one source, at
 * least one value and only known cache ids; selectionInput relies on this and has no way to report
 * a bad selection. A build selection runs a scan and filters its findings, while the other two
 * sources name their items directly.
 */
#include "cli/selection.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "buildfiles/project_ages.h"
#include "cli/build_search.h"
#include "explore/folder_listing.h"
#include "quickclean/category_listing.h"
#include "quickclean/target_catalogue.h"
#include "services/ignored_items.h"

namespace orvane::cli {
namespace {

// Takes five digits at most, so the largest result, 99999, fits an int; signs, blanks and an empty
// text give nothing.
std::optional<int> dayCount(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int days = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    days = days * 10 + (c - '0');
  }
  return days;
}

// Whether the finding's project has not changed for `days` days before `now`.
bool projectOlderThan(const Finding& finding, const ScanResult& scan, std::optional<int> days, WallTime now) {
  if (!days) return true;
  const auto age = scan.projectModified.find(finding.url);
  // A project time missing from the scan is handed on as unknown, not replaced by some default
  // time.
  return projectUnchangedFor(age != scan.projectModified.end() ? std::optional(age->second) : std::nullopt, *days, now);
}

}  // namespace

// Order matters: the one source option has to come before its words and before --kind or
// --older-than, while --yes may stand anywhere. Repeated --kind filters add up, but a later
// --older-than replaces an earlier one.
SelectionParse parseSelection(const Arguments& arguments) {
  ParsedSelection result;
  std::optional<Selection::Source> source;
  for (const auto& [option, value] : arguments) {
    if (option == "--yes") {
      result.yes = true;
    } else if (option == "--cache" || option == "--build" || option == "--manual") {
      if (source) return {std::nullopt, "choose one of --cache, --build and --manual, once"};
      source = option == "--cache" ? Selection::Source::cache
               : option == "--build" ? Selection::Source::build
                                     : Selection::Source::manual;
    } else if (option == "--kind") {
      if (source != Selection::Source::build) return {std::nullopt, "--kind belongs after --build DIR"};
      result.selection.kinds.push_back(value);
    } else if (option == "--older-than") {
      if (source != Selection::Source::build) return {std::nullopt, "--older-than belongs after --build DIR"};
      auto days = dayCount(value);
      if (!days) return {std::nullopt, "--older-than needs a whole number of days"};
      result.selection.olderThanDays = *days;
    } else {
      if (!source) return {std::nullopt, "say what to review first: --cache, --build or --manual"};
      // Ids stay as typed for the catalogue lookup below; scan locations and paths are made
      // absolute.
      result.selection.values.push_back(source == Selection::Source::cache ? value : absolutePath(value));
    }
  }
  if (!source) return {std::nullopt, "nothing selected: use --cache ID..., --build DIR or --manual PATH..."};
  result.selection.source = *source;
  if (result.selection.values.empty()) return {std::nullopt, "the selection names nothing"};
  // selectionInput passes over an id it does not know, so a mistyped one has to be caught here.
  if (*source == Selection::Source::cache)
    for (const auto& id : result.selection.values)
      if (!TargetCatalogue::find(id)) return {std::nullopt, "unknown cache category " + id + " (see orvane-cli caches)"};
  return {result, {}};
}

CleanupInput selectionInput(const Selection& selection, const Context& context, ProgressLine& progress) {
  switch (selection.source) {
    case Selection::Source::cache: {
      std::vector<Target> targets;
      // Walking the catalogue instead of the ids gives the catalogue's order and takes a category
      // once even when its id was given twice.
      for (const Target& target : TargetCatalogue::all())
        if (std::find(selection.values.begin(), selection.values.end(), target.id) != selection.values.end())
          targets.push_back(target);
      return listCategories(targets, context.clock);
    }
    case Selection::Source::build: {
      CleanupInput input;
      const auto ignoredList = IgnoredItems(context.settings).list(IgnoredKind::finding);
      const std::set<std::string> ignored(ignoredList.begin(), ignoredList.end());
      const ScanResult scan = searchBuildFiles(selection.values, context.clock, progress);
      for (const Finding& finding : scan.findings) {
        if (ignored.contains(finding.url)) continue;
        // Without --kind every kind is accepted; with several, matching one of them is enough.
        const bool kindChosen = selection.kinds.empty() || std::find(selection.kinds.begin(), selection.kinds.end(),
                                                                     finding.kind) != selection.kinds.end();
        // Archives are passed over even when selectable. Without --older-than the age test lets
        // everything through.
        if (finding.selectable && !finding.isArchive && kindChosen &&
            projectOlderThan(finding, scan, selection.olderThanDays, context.clock.now()))
          input.requests.push_back({finding.url, finding.location, BuildRule{finding.kind}});
      }
      return input;
    }
    case Selection::Source::manual:
      return CleanupInput{manualRequests(selection.values), {}};
  }
  return {};
}

}  // namespace orvane::cli
