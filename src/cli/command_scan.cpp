#include "cli/build_search.h"
#include "cli/commands.h"
#include "core/shown_path.h"
#include "cli/json_writer.h"
#include "cli/text_table.h"

namespace orvane::cli {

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
  if (result.findings.empty()) {
    context.out << "No build files found.\n";
  } else {
    std::vector<std::vector<std::string>> rows;
    for (const auto& finding : result.findings)
      rows.push_back({sizeText(finding.size), std::string(verdictName(finding.verdict)), finding.kind,
                      shownPath(finding.url) + (finding.selectable ? "" : "  [kept: " + finding.what + "]")});
    printTable(context.out, {"SIZE", "VERDICT", "KIND", "PATH"}, {Align::right, Align::left, Align::left, Align::left},
               rows);
  }
  if (!result.issues.empty()) {
    context.out << "\nIssues:\n";
    for (const auto& issue : result.issues) context.out << "  " << shownPath(issue) << "\n";
  }
  return kSuccess;
}

}  // namespace orvane::cli
