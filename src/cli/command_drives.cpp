#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/text_table.h"
#include "core/byte_text.h"
#include "core/shown_path.h"
#include "platform/linux_volumes.h"
#include "services/drives.h"

namespace orvane::cli {

int drivesCommand(const Arguments& arguments, Context& context) {
  if (!arguments.empty()) return usageError(context, "drives takes no arguments");
  LinuxVolumeHost volumes;
  const std::vector<Drive> drives = currentDrives(volumes);
  if (context.json) {
    JsonWriter json;
    json.beginObject().key("drives").beginArray();
    for (const auto& drive : drives)
      json.beginObject()
          .key("name").string(drive.name)
          .key("path").string(drive.url)
          .key("free").number(drive.info.free)
          .key("total").number(drive.info.total)
          .endObject();
    context.out << json.endArray().endObject().text();
    return kSuccess;
  }
  std::vector<std::vector<std::string>> rows;
  for (const auto& drive : drives)
    rows.push_back({shownPath(drive.name), shownPath(drive.url), byteText(drive.info.free), byteText(drive.info.total)});
  printTable(context.out, {"NAME", "PATH", "FREE", "TOTAL"}, {Align::left, Align::left, Align::right, Align::right}, rows);
  return kSuccess;
}

}  // namespace orvane::cli
