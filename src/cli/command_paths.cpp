// describe and protect: what the program thinks of paths, without looking inside them.

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "core/file_system.h"
#include "core/shown_path.h"
#include "safety/path_description.h"
#include "safety/protection.h"

namespace orvane::cli {

// Answers for the paths one by one: text is printed as each answer is known, while the JSON is
// gathered and printed once after the loop. In text mode the opened JSON is simply dropped.
int describeCommand(const Arguments& paths, Context& context) {
  if (paths.empty()) return usageError(context, "describe needs at least one PATH");
  JsonWriter json;
  json.beginObject().key("paths").beginArray();
  for (const auto& argument : plainArguments(paths)) {
    const std::string path = absolutePath(argument);
    auto stat = statPath(path);
    // A path that cannot be read gets an error entry in its place and the loop goes on, so one
    // missing path does not cost the answers for the rest. The exit code stays kSuccess.
    if (!stat) {
      if (context.json)
        json.beginObject().key("path").string(path).key("error").string(stat.error().description).endObject();
      else
        context.out << shownPath(path) << ": " << stat.error().description << "\n";
      continue;
    }
    // describePath is told whether the path is a directory, which is why the stat has to come
    // first.
    const Info info = describePath(path, stat->type() == EntryType::directory);
    if (context.json)
      json.beginObject()
          .key("path").string(path)
          .key("verdict").string(verdictName(info.verdict))
          .key("what").string(info.what)
          .endObject();
    else
      context.out << shownPath(path) << "\n  " << verdictName(info.verdict) << ": " << shownPath(info.what) << "\n";
  }
  if (context.json) context.out << json.endArray().endObject().text();
  return kSuccess;
}

// Unlike describe, this does no stat of its own, so a path that does not exist is not turned away
// here.
int protectCommand(const Arguments& paths, Context& context) {
  if (paths.empty()) return usageError(context, "protect needs at least one PATH");
  JsonWriter json;
  json.beginObject().key("paths").beginArray();
  for (const auto& argument : plainArguments(paths)) {
    const std::string path = absolutePath(argument);
    // No reason means not protected: null in the JSON, "not protected" in the text.
    auto reason = protectionReason(path);
    if (context.json)
      json.beginObject().key("path").string(path).key("protection").stringOrNull(reason).endObject();
    else
      context.out << shownPath(path) << ": " << (reason ? shownPath(*reason) : "not protected") << "\n";
  }
  if (context.json) context.out << json.endArray().endObject().text();
  return kSuccess;
}

}  // namespace orvane::cli
