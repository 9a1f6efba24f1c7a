/*
 * Lists, adds and removes granted folders. grantsCommand checks the words, makes the folder
 * absolute and passes it to Access; addGrant and removeGrant turn the outcome into a line of text
 * and an exit status. Folders given with --grant appear in the list, but adding and removing work
 * on the stored grants.
 */
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "core/shown_path.h"
#include "services/qt_settings_store.h"

namespace orvane::cli {
namespace {

void listGrants(Context& context) {
  const auto& stored = context.access.roots();
  if (context.json) {
    JsonWriter json;
    json.beginObject().key("grants").beginArray();
    // "stored" tells the two sources apart. The lists are not compared, so a folder that is in
    // both appears twice, once with each value.
    for (const auto& root : stored) json.beginObject().key("path").string(root).key("stored").boolean(true).endObject();
    for (const auto& root : context.runGrants)
      json.beginObject().key("path").string(root).key("stored").boolean(false).endObject();
    context.out << json.endArray().endObject().text();
    return;
  }
  // Both lists must be empty for this sentence; JSON gives an empty array instead.
  if (stored.empty() && context.runGrants.empty()) context.out << "No folders are granted.\n";
  for (const auto& root : stored) context.out << shownPath(root) << "\n";
  for (const auto& root : context.runGrants) context.out << shownPath(root) << "  (this run only)\n";
}

int addGrant(const std::string& folder, Context& context) {
  using enum GrantResult::Outcome;
  const GrantResult result = context.access.add(folder);
  switch (result.outcome) {
    case granted:
      context.out << "Granted " << shownPath(result.folder) << "\n";
      return kSuccess;
    // Counts as success, since the folder can already be used. result.folder is the grant that
    // covers it: adding /srv/data/a under a granted /srv/data names both paths.
    case alreadyCovered:
      context.out << shownPath(folder) << " is already covered by the granted folder " << shownPath(result.folder)
                  << "; nothing stored\n";
      return kSuccess;
    case notAFolder:
      context.out << shownPath(folder) << ": not a folder; nothing granted\n";
      return kSomethingRefused;
    case notSaved:
      context.out << shownPath(folder) << ": the settings file " << shownPath(settingsFilePath())
                  << " could not be written; nothing granted\n";
      return kSomethingRefused;
  }
  // Each outcome above returns; this covers a value outside the enumeration, so the function still
  // ends with a status.
  return kSomethingRefused;
}

int removeGrant(const std::string& folder, Context& context) {
  switch (context.access.remove(folder)) {
    case RemoveOutcome::removed:
      context.out << "Removed " << shownPath(folder) << "\n";
      return kSuccess;
    case RemoveOutcome::notStored:
      context.out << shownPath(folder) << " is not a stored grant; nothing removed\n";
      return kSomethingRefused;
    case RemoveOutcome::notSaved:
      context.out << shownPath(folder) << ": the settings file " << shownPath(settingsFilePath())
                  << " could not be written; the grant stays\n";
      return kSomethingRefused;
  }
  return kSomethingRefused;
}

}  // namespace

int grantsCommand(const Arguments& options, Context& context) {
  const std::vector<std::string> arguments = plainArguments(options);
  if (arguments.empty()) {
    listGrants(context);
    return kSuccess;
  }
  // After this check there are exactly two words and the first is add or remove, so a single
  // comparison is enough to choose between them below.
  if (arguments.size() != 2 || (arguments[0] != "add" && arguments[0] != "remove"))
    return usageError(context, "grants takes nothing, add DIR or remove DIR");
  // Used for both actions, so that remove looks for a folder under the same spelling that add
  // passed on, even when it was typed relative to the working folder.
  const std::string folder = absolutePath(arguments[1]);
  return arguments[0] == "add" ? addGrant(folder, context) : removeGrant(folder, context);
}

}  // namespace orvane::cli
