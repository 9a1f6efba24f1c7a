#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/text_table.h"
#include "core/byte_text.h"
#include "core/shown_path.h"
#include "platform/linux_volumes.h"
#include "services/bounded_volumes.h"
#include "services/drives.h"
#include "services/trash_sizes.h"

namespace orvane::cli {
namespace {

std::string trashText(const TrashSize& trash) {
  if (trash.bytes < 0) return sizeText(trash.bytes);
  return (trash.atLeast ? "at least " : "") + byteText(trash.bytes);
}

}  // namespace

int drivesCommand(const Arguments& arguments, Context& context) {
  if (!arguments.empty()) return usageError(context, "drives takes no arguments");
  LinuxVolumeHost volumes;
  std::vector<Drive> drives = currentDrives(volumes);
  addTrashSizes(drives, TrashSizes(BoundedVolumeHost::kLimit));
  if (context.json) {
    JsonWriter json;
    json.beginObject().key("drives").beginArray();
    for (const auto& drive : drives)
      json.beginObject()
          .key("name").string(drive.name)
          .key("path").string(drive.url)
          .key("free").number(drive.info.free)
          .key("total").number(drive.info.total)
          .key("trashBytes").number(drive.trash.bytes)
          .key("trashAtLeast").boolean(drive.trash.atLeast)
          .endObject();
    context.out << json.endArray().endObject().text();
    return kSuccess;
  }
  std::vector<std::vector<std::string>> rows;
  for (const auto& drive : drives)
    rows.push_back({shownPath(drive.name), shownPath(drive.url), byteText(drive.info.free), byteText(drive.info.total),
                    trashText(drive.trash)});
  printTable(context.out, {"NAME", "PATH", "FREE", "TOTAL", "TRASH"},
             {Align::left, Align::left, Align::right, Align::right, Align::right}, rows);
  return kSuccess;
}

}  // namespace orvane::cli
