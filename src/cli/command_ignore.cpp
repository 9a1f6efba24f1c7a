// `ignore`: the build findings and Quick Clean categories the user said "not this one" about,
// shared with the desktop program through the settings.

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "core/shown_path.h"
#include "quickclean/target_catalogue.h"
#include "services/ignored_items.h"
#include "services/qt_settings_store.h"

namespace orvane::cli {
namespace {

// The text form marks a category with "--cache " so it can be told from a path, and passes paths
// through shownPath; the JSON form writes the strings as listed and keeps both arrays even when
// they are empty.
void listIgnored(const IgnoredItems& ignored, Context& context) {
  const auto findings = ignored.list(IgnoredKind::finding);
  const auto categories = ignored.list(IgnoredKind::category);
  if (context.json) {
    JsonWriter json;
    json.beginObject().key("findings").beginArray();
    for (const auto& path : findings) json.string(path);
    json.endArray().key("categories").beginArray();
    for (const auto& id : categories) json.string(id);
    context.out << json.endArray().endObject().text();
    return;
  }
  if (findings.empty() && categories.empty()) context.out << "Nothing is ignored.\n";
  for (const auto& path : findings) context.out << shownPath(path) << "\n";
  for (const auto& id : categories) context.out << "--cache " << id << "\n";
}

}  // namespace

int ignoreCommand(const Arguments& options, Context& context) {
  bool categories = false;
  std::vector<std::string> words;
  for (const auto& [option, value] : options) {
    if (option == "--cache") categories = true;
    else words.push_back(value);
  }
  IgnoredItems ignored(context.settings);
  // A bare `ignore` lists just as `ignore list` does. `ignore --cache` stops in here with its own
  // message, while `ignore list --cache` falls through to the action check and is refused there.
  if (words.empty() || (words.size() == 1 && words[0] == "list" && !categories)) {
    if (categories) return usageError(context, "ignore --cache needs add or remove and IDs");
    listIgnored(ignored, context);
    return kSuccess;
  }
  const std::string action = words[0];
  if ((action != "add" && action != "remove") || words.size() < 2)
    return usageError(context, "ignore takes list, add PATH..., add --cache ID..., remove PATH... or remove --cache ID...");

  std::vector<std::string> values(words.begin() + 1, words.end());
  if (categories) {
    // The whole batch is settled before the store is touched: one unknown ID ends the command with
    // none of the others stored.
    for (const auto& id : values)
      if (!TargetCatalogue::find(id)) return usageError(context, "unknown cache category " + id + " (see orvane-cli caches)");
  } else {
    // The stored form has to be absolute, because scan compares it as an exact string with the
    // path of a finding. Nothing here asks whether the path exists.
    for (auto& path : values) path = absolutePath(path);
  }
  const IgnoredKind kind = categories ? IgnoredKind::category : IgnoredKind::finding;
  // One call takes the batch and gives one result, so the messages below speak for the batch
  // rather than for single values.
  const IgnoreChange change = action == "add" ? ignored.add(kind, values) : ignored.remove(kind, values);
  switch (change) {
    case IgnoreChange::changed:
      for (const auto& value : values)
        context.out << (action == "add" ? "Ignored " : "No longer ignored: ") << (categories ? "--cache " + value : shownPath(value)) << "\n";
      return kSuccess;
    case IgnoreChange::unchanged:
      context.out << (action == "add" ? "Already ignored; nothing stored\n" : "Not ignored; nothing removed\n");
      return kSuccess;
    case IgnoreChange::notSaved:
      context.out << "The settings file " << shownPath(settingsFilePath()) << " could not be written; nothing changed\n";
      return kSomethingRefused;
  }
  return kSomethingRefused;
}

}  // namespace orvane::cli
