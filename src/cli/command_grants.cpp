#include "cli/commands.h"
#include "cli/json_writer.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/shown_path.h"

namespace orvane::cli {
namespace {

void listGrants(Context& context) {
  const auto& stored = context.access.roots();
  if (context.json) {
    JsonWriter json;
    json.beginObject().key("grants").beginArray();
    for (const auto& root : stored) json.beginObject().key("path").string(root).key("stored").boolean(true).endObject();
    for (const auto& root : context.runGrants)
      json.beginObject().key("path").string(root).key("stored").boolean(false).endObject();
    context.out << json.endArray().endObject().text();
    return;
  }
  if (stored.empty() && context.runGrants.empty()) context.out << "No folders are granted.\n";
  for (const auto& root : stored) context.out << shownPath(root) << "\n";
  for (const auto& root : context.runGrants) context.out << shownPath(root) << "  (this run only)\n";
}

}  // namespace

int grantsCommand(const Arguments& options, Context& context) {
  const std::vector<std::string> arguments = plainArguments(options);
  if (arguments.empty()) {
    listGrants(context);
    return kSuccess;
  }
  if (arguments.size() != 2 || (arguments[0] != "add" && arguments[0] != "remove"))
    return usageError(context, "grants takes nothing, add DIR or remove DIR");
  const std::string folder = absolutePath(arguments[1]);
  if (arguments[0] == "remove") {
    context.access.remove(folder);
    context.out << "Removed " << shownPath(folder) << "\n";
    return kSuccess;
  }
  if (!existence(folder).isDirectory) {
    context.out << shownPath(folder) << ": not a folder; nothing granted\n";
    return kSomethingRefused;
  }
  if (!context.access.add(folder)) {
    context.out << shownPath(folder) << ": could not be granted\n";
    return kSomethingRefused;
  }
  context.out << "Granted " << shownPath(folder) << "\n";
  return kSuccess;
}

}  // namespace orvane::cli
