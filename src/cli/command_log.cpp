/*
 * Prints the last records of the action log, 20 unless -n asks for another number. countArgument
 * turns the arguments into that number or into nothing, and `moved` uses it too with its own
 * default. An unreadable log is told apart from an empty one: the first is refused, the second is
 * a success.
 */
#include <charconv>

#include "cleanup/action_log_reader.h"
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/text_table.h"
#include "core/shown_path.h"

namespace orvane::cli {

std::optional<std::size_t> countArgument(const Arguments& arguments, std::size_t count) {
  if (arguments.empty()) return count;
  const std::string number = arguments.size() == 1 && arguments[0].option == "-n" ? arguments[0].value : "";
  // from_chars stops at the first character that is no digit, so "12x" gives 12 with end short of
  // the text and is refused by the check below, as are "-5" and a number too large for size_t. "0"
  // passes. Two -n options leave number empty and fail as well.
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
  if (number.empty() || error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return count;
}

int logCommand(const Arguments& arguments, Context& context) {
  auto count = countArgument(arguments, 20);
  if (!count) return usageError(context, "log takes -n N, a count of records");
  auto records = lastLogRecords(*count);
  if (!records) {
    context.out << "The action log could not be read: " << shownPath(records.error().description) << "\n";
    return kSomethingRefused;
  }
  if (context.json) {
    JsonWriter json;
    json.beginObject().key("records").beginArray();
    for (const auto& record : *records)
      json.beginObject()
          .key("time").string(record.time)
          .key("action").string(record.action)
          .key("bytes").number(record.bytes)
          .key("path").string(record.path)
          .key("note").string(record.note)
          .endObject();
    context.out << json.endArray().endObject().text();
    return kSuccess;
  }
  if (records->empty()) {
    context.out << "The action log is empty.\n";
    return kSuccess;
  }
  std::vector<std::vector<std::string>> rows;
  // The time and action come from the log like the paths do, so they go through shownPath as well.
  for (const auto& record : *records)
    rows.push_back({shownPath(record.time), shownPath(record.action), sizeText(record.bytes), shownPath(record.path),
                    shownPath(record.note)});
  printTable(context.out, {"TIME", "ACTION", "SIZE", "PATH", "NOTE"},
             {Align::left, Align::left, Align::right, Align::left, Align::left}, rows);
  return kSuccess;
}

}  // namespace orvane::cli
