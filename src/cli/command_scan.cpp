/*
 * Searches the given folders for build files and reports the findings with their sizes and
 * verdicts, along with the issues met on the way. The search runs once; then the stored ignore
 * list is read and matched by exact path. JSON keeps ignored findings and marks them, while the
 * text table leaves them out and tells how many there were. A scan that finds nothing or meets
 * issues still ends in success.
 */
#include <set>

#include "cli/build_search.h"
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/scan_text.h"
#include "cli/text_table.h"
#include "cleanup/action_log.h"
#include "core/relative_time.h"
#include "core/shown_path.h"
#include "services/ignored_items.h"

namespace orvane::cli {
namespace {

// Limits the text report only; the JSON branch writes the issues without grouping them.
constexpr std::size_t kIssuesShownPerKind = 3;

}  // namespace

int scanCommand(const Arguments& arguments, Context& context) {
  if (arguments.empty()) return usageError(context, "scan needs at least one DIR");
  std::vector<std::string> locations;
  for (const auto& argument : plainArguments(arguments)) locations.push_back(absolutePath(argument));
  ProgressLine progress(context.err, context.progress);
  const ScanResult result = searchBuildFiles(locations, context.clock, progress);
  const auto ignoredList = IgnoredItems(context.settings).list(IgnoredKind::finding);
  // A set, since it is asked about each finding, in text mode once for the count and again for the
  // rows.
  const std::set<std::string> ignored(ignoredList.begin(), ignoredList.end());

  if (context.json) {
    JsonWriter json;
    json.beginObject().key("findings").beginArray();
    for (const auto& finding : result.findings) {
      std::optional<std::string> projectModified;
      // The age may be missing for a finding; it then becomes null here and "unknown" in the
      // table.
      if (auto age = result.projectModified.find(finding.url); age != result.projectModified.end())
        projectModified = isoTimestamp(age->second);
      json.beginObject()
          .key("path").string(finding.url)
          .key("location").string(finding.location)
          .key("kind").string(finding.kind)
          .key("verdict").string(verdictName(finding.verdict))
          .key("what").string(finding.what)
          .key("size").number(finding.size)
          .key("projectModified").stringOrNull(projectModified)
          .key("selectable").boolean(finding.selectable)
          .key("isArchive").boolean(finding.isArchive)
          .key("ignored").boolean(ignored.contains(finding.url))
          .endObject();
    }
    json.endArray().key("issues").beginArray();
    for (const auto& issue : result.issues) json.string(issue);
    context.out << json.endArray().endObject().text();
    return kSuccess;
  }
  bool recentChanges = false;
  std::size_t ignoredCount = 0;
  // Counts findings of this scan that are ignored, not entries of the list: with 5 stored paths of
  // which the scan met 2, the report says "2 ignored".
  for (const auto& finding : result.findings) ignoredCount += ignored.contains(finding.url) ? 1 : 0;
  // Holds when there are no findings (0 equals 0) and also when all of them are ignored; the count
  // printed further down then explains the second case.
  if (result.findings.size() == ignoredCount) {
    context.out << "No build files found.\n";
  } else {
    std::vector<std::vector<std::string>> rows;
    for (const auto& finding : result.findings) {
      if (ignored.contains(finding.url)) continue;
      std::string verdict(verdictName(finding.verdict));
      std::string path = shownPath(finding.url);
      // Archives are kept but selectable; a finding that is not selectable failed its inspection.
      if (!finding.selectable) {
        const BlockedNote note = blockedNote(finding.what);
        // One recent change among the rows is enough for the hint, which is printed once under the
        // table; ignored findings were passed over above and cannot cause it.
        recentChanges = recentChanges || note.recentlyChanged;
        verdict = "blocked";
        path += "  (" + shownPath(note.text) + ")";
      }
      const auto age = result.projectModified.find(finding.url);
      const std::string changed =
          age != result.projectModified.end() ? relativeTime(age->second, context.clock.now()) : "unknown";
      rows.push_back({sizeText(finding.size), verdict, finding.kind, changed, path});
    }
    printTable(context.out, {"SIZE", "VERDICT", "KIND", "PROJECT CHANGED", "PATH"},
               {Align::right, Align::left, Align::left, Align::left, Align::left}, rows);
    if (recentChanges) context.out << "\n" << kRecentChangeHint << "\n";
  }
  if (ignoredCount > 0) context.out << "\n" << ignoredCount << " ignored (orvane-cli ignore list)\n";
  if (!result.issues.empty()) {
    context.out << "\nIssues:\n";
    for (const auto& group : groupIssues(result.issues, kIssuesShownPerKind)) {
      for (const auto& issue : group.shown) context.out << "  " << shownPath(issue) << "\n";
      if (group.more > 0) context.out << "  and " << group.more << " more (--json lists every issue)\n";
    }
  }
  return kSuccess;
}

}  // namespace orvane::cli
