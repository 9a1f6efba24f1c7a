/*
 * Measures the listed cache categories in parallel, records their sizes as growth, and prints them
 * as JSON or as a table. targets, measured and previous are joined by index, so all three must
 * keep the same order and length. Ignored categories are measured and recorded like the others;
 * JSON marks them, while the table leaves them out and gives their count. The system storage rows
 * form a separate list that takes no part in the growth record.
 */
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/growth_columns.h"
#include "cli/json_writer.h"
#include "core/locations.h"
#include "core/parallel_map.h"
#include "cli/progress_line.h"
#include "cli/text_table.h"
#include "core/shown_path.h"
#include "quickclean/listed_targets.h"
#include "quickclean/size_measurement.h"
#include "quickclean/system_storage.h"
#include "quickclean/target_catalogue.h"
#include "services/ignored_items.h"

#include <algorithm>
#include <set>

namespace orvane::cli {

namespace {

// One line a row, and one more line for each further command a row has (a Snap revision each).
std::vector<std::vector<std::string>> systemStorageTable(const std::vector<SystemStorageRow>& rows) {
  std::vector<std::vector<std::string>> table;
  for (const auto& row : rows) {
    std::vector<std::string> commands;
    // The `<=` makes an empty command run the loop once, so commands has at least one entry and
    // front() is valid below. For "a\nb" the pieces start at 0 and 2, and from = 4 ends the loop.
    for (std::size_t from = 0; from <= row.command.size();) {
      // After the last line break find returns npos; min turns it into the text's size. Without
      // that, end + 1 would wrap to 0 and the loop would start over.
      const std::size_t end = std::min(row.command.find('\n', from), row.command.size());
      commands.push_back(row.command.substr(from, end - from));
      from = end + 1;
    }
    if (commands.front().empty()) commands.front() = "\u2014";
    table.push_back({row.id, (row.atLeast ? "at least " : "") + sizeText(row.size),
                     row.title + (row.issue ? " (" + *row.issue + ")" : ""), commands.front()});
    for (std::size_t i = 1; i < commands.size(); ++i) table.push_back({"", "", "", commands[i]});
  }
  return table;
}

}  // namespace

int cachesCommand(const Arguments& arguments, Context& context) {
  bool all = false;
  bool system = false;
  // Options are checked before any work, so a wrong word ends the command with nothing measured or
  // recorded. A plain argument has an empty option and is refused here too.
  for (const auto& argument : arguments) {
    if (argument.option == "--all") all = true;
    else if (argument.option == "--system") system = true;
    else return usageError(context, "caches takes only --all and --system");
  }
  const std::vector<Target> targets = listedTargets(all);
  ProgressLine progress(context.err, context.progress);
  auto measured = parallelMap<TargetMeasurement>(
      targets, [&context](const Target& target) { return measureTarget(target, context.clock); },
      [&progress](std::size_t done, std::size_t total) {
        progress.show("Measuring " + std::to_string(done) + " of " + std::to_string(total) + " categories\u2026");
      });
  // Cleared before recordGrowth, which is handed the same error stream the progress line is drawn
  // on.
  progress.clear();
  const auto ignoredList = IgnoredItems(context.settings).list(IgnoredKind::category);
  const std::set<std::string> ignored(ignoredList.begin(), ignoredList.end());

  std::vector<std::pair<std::string, std::int64_t>> measurements;
  // Every target adds a pair, even one whose measurement has an issue. Skipping one would shift
  // the entries of previous against targets.
  for (std::size_t i = 0; i < targets.size(); ++i) measurements.emplace_back(categoryGrowthKey(targets[i].id), measured[i].size);
  const auto previous = recordGrowth(measurements, context.clock.now(), context.err);

  // Read-only, and only when asked: nothing there is ever moved.
  const std::vector<SystemStorageRow> systemRows =
      system ? systemStorageRows(SystemLocations::onThisMachine(dataHome())) : std::vector<SystemStorageRow>{};

  if (context.json) {
    JsonWriter json;
    json.beginObject().key("caches").beginArray();
    // JSON carries the raw values: a size that the table shows as a dash stays a negative number,
    // and an issue is not passed through shownPath.
    for (std::size_t i = 0; i < targets.size(); ++i) {
      json.beginObject()
          .key("id").string(targets[i].id)
          .key("title").string(targets[i].title)
          .key("verdict").string(verdictName(targets[i].verdict))
          .key("size").number(measured[i].size)
          .key("issue").stringOrNull(measured[i].issue);
      // Adds to the object that is still open, so it has to come before endObject.
      writePrevious(json, previous[i]);
      json.key("bulkCleanup").boolean(!isOwnerManaged(targets[i].id))
          .key("ignored").boolean(ignored.contains(targets[i].id))
          .endObject();
    }
    json.endArray();
    // The "system" key is present only with --system; an empty array then means that it was asked
    // for and gave no rows.
    if (system) {
      json.key("system").beginArray();
      for (const auto& row : systemRows)
        json.beginObject()
            .key("id").string(row.id)
            .key("title").string(row.title)
            .key("size").number(row.size)
            .key("atLeast").boolean(row.atLeast)
            .key("issue").stringOrNull(row.issue)
            .key("command").string(row.command)
            .endObject();
      json.endArray();
    }
    context.out << json.endObject().text();
    return kSuccess;
  }
  std::vector<std::vector<std::string>> rows;
  bool accessMissing = false;
  std::size_t ignoredCount = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (ignored.contains(targets[i].id)) {
      ++ignoredCount;
      continue;
    }
    const auto& issue = measured[i].issue;
    // Ignored rows have already been skipped, so the hint about granting the home folder appears
    // only when a row in the table needs it. An absent issue compares unequal to the sentence.
    accessMissing = accessMissing || issue == sentences::folderAccessRequired;
    rows.push_back({targets[i].id, std::string(verdictName(targets[i].verdict)),
                    isOwnerManaged(targets[i].id) ? "no" : "yes", sizeText(measured[i].size),
                    changeText(previous[i], measured[i].size), targets[i].title + (issue ? " (" + shownPath(*issue) + ")" : "")});
  }
  // Headings, alignments and the cells of each row are matched by position: six of each.
  printTable(context.out, {"ID", "VERDICT", "BULK", "SIZE", "CHANGE", "TITLE"},
             {Align::left, Align::left, Align::left, Align::right, Align::left, Align::left}, rows);
  if (ignoredCount > 0) context.out << "\n" << ignoredCount << " ignored (orvane-cli ignore list)\n";
  if (accessMissing)
    context.out << "\nGrant the home folder to measure these: orvane-cli grants add ~ (or --grant ~ for one run).\n";
  if (system) {
    context.out << "\nSystem storage, cleaned by its owner (Orvane never moves anything here):\n";
    printTable(context.out, {"ID", "SIZE", "TITLE", "COMMAND"}, {Align::left, Align::right, Align::left, Align::left},
               systemStorageTable(systemRows));
  }
  return kSuccess;
}

}  // namespace orvane::cli
