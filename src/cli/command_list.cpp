/*
 * Lists one folder with a size and a verdict for each entry, largest first. The folder is read
 * first, then the entries are measured in parallel with a progress line, and the sizes are written
 * back before sorting. Text and JSON are both printed from the same finished listing, so they
 * agree in order and in the issue they carry.
 */
#include <algorithm>

#include "buildfiles/scan_results.h"
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "core/parallel_map.h"
#include "cli/progress_line.h"
#include "cli/text_table.h"
#include "core/largest_first.h"
#include "core/paths.h"
#include "core/shown_path.h"
#include "explore/folder_listing.h"
#include "quickclean/size_measurement.h"

namespace orvane::cli {
namespace {

// Package is tested first, so an entry with both flags set is shown as a package.
std::string_view typeName(const Entry& entry) { return entry.isPackage ? "package" : entry.isDir ? "folder" : "file"; }

}  // namespace

int listCommand(const Arguments& arguments, Context& context) {
  const std::vector<std::string> plain = plainArguments(arguments);
  if (plain.size() != 1) return usageError(context, "list needs exactly one DIR");
  const std::string folder = absolutePath(plain[0]);
  FolderListing listing = listFolderEntries(folder);
  if (listing.listed) {
    ProgressLine progress(context.err, context.progress);
    auto sizes = parallelMap<std::int64_t>(
        listing.entries, [](const Entry& entry) { return allocatedSize(entry.url); },
        [&progress](std::size_t done, std::size_t total) {
          progress.show(sentences::measuringItem(done, total));
        });
    // sizes[i] belongs to entries[i] only while the entries keep the order they were measured in,
    // so this must come before the sort.
    for (std::size_t i = 0; i < sizes.size(); ++i) listing.entries[i].size = sizes[i];
    sortLargestFirst(listing.entries);
    // A negative size stands for one that could not be measured. A single such entry is enough to
    // set the issue, in place of one the listing may already hold.
    if (std::any_of(listing.entries.begin(), listing.entries.end(), [](const Entry& entry) { return entry.size < 0; }))
      listing.issue = std::string(sentences::sizesIncomplete);
  }

  if (context.json) {
    JsonWriter json;
    json.beginObject().key("path").string(folder).key("entries").beginArray();
    for (const auto& entry : listing.entries)
      json.beginObject()
          .key("path").string(entry.url)
          .key("isDir").boolean(entry.isDir)
          .key("isPackage").boolean(entry.isPackage)
          .key("size").number(entry.size)
          .key("verdict").string(verdictName(entry.info.verdict))
          .key("what").string(entry.info.what)
          .endObject();
    context.out << json.endArray().key("issue").stringOrNull(listing.issue).endObject().text();
    return kSuccess;
  }
  if (listing.listed) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& entry : listing.entries)
      rows.push_back({sizeText(entry.size), std::string(verdictName(entry.info.verdict)), std::string(typeName(entry)),
                      shownPath(lastComponent(entry.url)), shownPath(entry.info.what)});
    printTable(context.out, {"SIZE", "VERDICT", "TYPE", "NAME", "EXPLANATION"},
               {Align::right, Align::left, Align::left, Align::left, Align::left}, rows);
  }
  // The blank line parts the note from a table, so it is left out when none was printed. An
  // unlisted folder does not change the exit code.
  if (listing.issue) context.out << (listing.listed ? "\n" : "") << shownPath(*listing.issue) << "\n";
  return kSuccess;
}

}  // namespace orvane::cli
