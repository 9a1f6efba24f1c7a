/*
 * Lists the current drives with their free space, capacity, trash size and change in used space,
 * as JSON or as a table. Trash sizes are added to the drives in place, then the used space is
 * recorded as growth. The output reads drives and previous by the same index, so the list must not
 * be reordered after recordGrowth.
 */
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/growth_columns.h"
#include "cli/json_writer.h"
#include "cli/text_table.h"
#include "core/byte_text.h"
#include "core/shown_path.h"
#include "platform/linux_volumes.h"
#include "services/bounded_volumes.h"
#include "services/drives.h"
#include "services/growth_history.h"
#include "services/trash_sizes.h"

namespace orvane::cli {
namespace {

std::string trashText(const TrashSize& trash) {
  // A negative size is shown as a dash alone; "at least" only makes sense before a number.
  if (trash.bytes < 0) return sizeText(trash.bytes);
  return (trash.atLeast ? "at least " : "") + byteText(trash.bytes);
}

}  // namespace

int drivesCommand(const Arguments& arguments, Context& context) {
  if (!arguments.empty()) return usageError(context, "drives takes no arguments");
  LinuxVolumeHost volumes;
  std::vector<Drive> drives = currentDrives(volumes);
  addTrashSizes(drives, TrashSizes(BoundedVolumeHost::kLimit));
  std::vector<std::pair<std::string, std::int64_t>> measurements;
  // The key comes from the drive's path, so two drives with the same name are not mixed up by it.
  // Growth is kept for used space, although the output shows free and total.
  for (const auto& drive : drives) measurements.emplace_back(driveGrowthKey(drive.url), usedSpace(drive.info));
  const auto previous = recordGrowth(measurements, context.clock.now(), context.err);
  if (context.json) {
    JsonWriter json;
    json.beginObject().key("drives").beginArray();
    for (std::size_t i = 0; i < drives.size(); ++i) {
      const Drive& drive = drives[i];
      json.beginObject()
          .key("name").string(drive.name)
          .key("path").string(drive.url)
          .key("free").number(drive.info.free)
          .key("total").number(drive.info.total)
          .key("trashBytes").number(drive.trash.bytes)
          .key("trashAtLeast").boolean(drive.trash.atLeast);
      // Goes into the drive's object while it is still open.
      writePrevious(json, previous[i]);
      json.endObject();
    }
    context.out << json.endArray().endObject().text();
    return kSuccess;
  }
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const Drive& drive = drives[i];
    // changeText gets the same usedSpace figure that was recorded above, so the change compares
    // used space with used space.
    rows.push_back({shownPath(drive.name), shownPath(drive.url), byteText(drive.info.free), byteText(drive.info.total),
                    trashText(drive.trash), changeText(previous[i], usedSpace(drive.info))});
  }
  printTable(context.out, {"NAME", "PATH", "FREE", "TOTAL", "TRASH", "CHANGE"},
             {Align::left, Align::left, Align::right, Align::right, Align::right, Align::left}, rows);
  return kSuccess;
}

}  // namespace orvane::cli
