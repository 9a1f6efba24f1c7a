#include <charconv>

#include "cleanup/action_log_reader.h"
#include "cli/commands.h"
#include "core/shown_path.h"
#include "cli/json_writer.h"

namespace orvane::cli {

int logCommand(const Arguments& arguments, Context& context) {
  std::size_t count = 20;
  if (!arguments.empty()) {
    const std::string number = arguments.size() == 1 && arguments[0].option == "-n" ? arguments[0].value : "";
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (number.empty() || error != std::errc() || end != number.data() + number.size())
      return usageError(context, "log takes -n N, a count of records");
  }
  auto records = lastLogRecords(count);
  if (!records) {
    context.out << "The action log could not be read: " << records.error().description << "\n";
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
  if (records->empty()) context.out << "The action log is empty.\n";
  for (const auto& record : *records) {
    context.out << record.time << "  " << record.action << "  " << (record.bytes < 0 ? "-" : std::to_string(record.bytes));
    if (!record.path.empty()) context.out << "  " << shownPath(record.path);
    if (!record.note.empty()) context.out << "  " << shownPath(record.note);
    context.out << "\n";
  }
  return kSuccess;
}

}  // namespace orvane::cli
