#include "cli/build_search.h"
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/scan_text.h"
#include "cli/text_table.h"
#include "core/shown_path.h"

namespace orvane::cli {
namespace {

constexpr std::size_t kIssuesShownPerKind = 3;

}  // namespace

int scanCommand(const Arguments& arguments, Context& context) {
  if (arguments.empty()) return usageError(context, "scan needs at least one DIR");
  std::vector<std::string> locations;
  for (const auto& argument : plainArguments(arguments)) locations.push_back(absolutePath(argument));
  ProgressLine progress(context.err, context.progress);
  const ScanResult result = searchBuildFiles(locations, context.clock, progress);

  if (context.json) {
    JsonWriter json;
    json.beginObject().key("findings").beginArray();
    for (const auto& finding : result.findings)
      json.beginObject()
          .key("path").string(finding.url)
          .key("location").string(finding.location)
          .key("kind").string(finding.kind)
          .key("verdict").string(verdictName(finding.verdict))
          .key("what").string(finding.what)
          .key("size").number(finding.size)
          .key("selectable").boolean(finding.selectable)
          .key("isArchive").boolean(finding.isArchive)
          .endObject();
    json.endArray().key("issues").beginArray();
    for (const auto& issue : result.issues) json.string(issue);
    context.out << json.endArray().endObject().text();
    return kSuccess;
  }
  bool recentChanges = false;
  if (result.findings.empty()) {
    context.out << "No build files found.\n";
  } else {
    std::vector<std::vector<std::string>> rows;
    for (const auto& finding : result.findings) {
      std::string verdict(verdictName(finding.verdict));
      std::string path = shownPath(finding.url);
      // Archives are kept but selectable; a finding that is not selectable failed its inspection.
      if (!finding.selectable) {
        const BlockedNote note = blockedNote(finding.what);
        recentChanges = recentChanges || note.recentlyChanged;
        verdict = "blocked";
        path += "  (" + shownPath(note.text) + ")";
      }
      rows.push_back({sizeText(finding.size), verdict, finding.kind, path});
    }
    printTable(context.out, {"SIZE", "VERDICT", "KIND", "PATH"}, {Align::right, Align::left, Align::left, Align::left},
               rows);
    if (recentChanges) context.out << "\n" << kRecentChangeHint << "\n";
  }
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
