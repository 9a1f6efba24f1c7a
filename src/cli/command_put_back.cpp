// moved and restore: what the program moved that is still in the Trash, and putting it back.

#include <algorithm>
#include <iostream>

#include "cleanup/put_back.h"
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/output_check.h"
#include "cli/text_table.h"
#include "core/paths.h"
#include "core/shown_path.h"

namespace orvane::cli {
namespace {

// Adds a named array to an object the caller has already opened and must close.
void writeItems(JsonWriter& json, std::string_view key, const std::vector<MovedItem>& items) {
  json.key(key).beginArray();
  for (const auto& item : items)
    json.beginObject()
        .key("path").string(item.original)
        .key("trash").string(item.location)
        .key("bytes").number(item.bytes)
        .key("time").string(item.time)
        .endObject();
  json.endArray();
}

void printItems(std::ostream& out, const std::vector<MovedItem>& items) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& item : items)
    rows.push_back({shownPath(item.time), sizeText(item.bytes), shownPath(item.original), shownPath(item.location)});
  printTable(out, {"MOVED", "SIZE", "PATH", "IN THE TRASH"}, {Align::left, Align::right, Align::left, Align::left},
             rows);
}

int logUnreadable(Context& context, const FsError& error) {
  context.out << shownPath(sentences::logUnreadable(error.description)) << "\n";
  return kSomethingRefused;
}

// Reads as full sentences because it ends up as the reason of a refused entry, under a path the
// user named.
std::string notMoved(const std::string& path) {
  return "\u201C" + std::string(lastComponent(path)) +
         "\u201D is not among the items Orvane moved that are still in the Trash. Nothing was moved.";
}

std::string confirmationPrompt(std::size_t count) {
  return "Type \"yes\" to put back " + std::to_string(count) + (count == 1 ? " item" : " items") + ": ";
}

}  // namespace

int movedCommand(const Arguments& arguments, Context& context) {
  auto count = countArgument(arguments, 20);
  if (!count) return usageError(context, "moved takes -n N, a count of items");
  auto found = movedItems(context.clock);
  if (!found) return logUnreadable(context, found.error());
  std::vector<MovedItem> items = found.value();
  // The size test matters: resize to a larger count would pad the list, so 3 items with the
  // default of 20 would gain 17 blank ones.
  if (items.size() > *count) items.resize(*count);
  if (context.json) {
    JsonWriter json;
    json.beginObject();
    writeItems(json, "items", items);
    context.out << json.endObject().text();
  } else if (items.empty()) {
    context.out << sentences::nothingToPutBack << "\n";
  } else {
    printItems(context.out, items);
  }
  return kSuccess;
}

int restoreCommand(const Arguments& arguments, Context& context) {
  bool last = false, yes = false;
  std::vector<std::string> paths;
  for (const auto& argument : arguments) {
    if (argument.option == "--last") last = true;
    else if (argument.option == "--yes") yes = true;
    else paths.push_back(absolutePath(argument.value));
  }
  // Both sides equal means that --last came together with paths, or that neither was given; either
  // way it is unclear what to restore.
  if (last == !paths.empty()) return usageError(context, "restore takes PATH... or --last");

  // --last narrows the search to one cleanup; named paths are looked up among the recorded moves.
  auto found = last ? movedByLastCleanup(context.clock) : recordedMoves(context.clock);
  if (!found) return logUnreadable(context, found.error());
  std::vector<MovedItem> items;
  std::vector<SkippedItem> refused;
  // Each item the Trash no longer holds as it was moved is named with the reason, before any question.
  auto offer = [&](const MovedItem& item) {
    // Sorts an item into refused or items. A repeat of a good item is dropped without a word, so
    // `restore a a` puts it back once and reports no refusal for the second.
    if (auto reason = whyNotPutBack(item)) refused.push_back({item.original, *reason});
    else if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  };
  if (last)
    for (const auto& item : found.value()) offer(item);
  for (const auto& path : paths) {
    // The newest move of that path still in the Trash is the one that can come back.
    auto item = std::find_if(found->begin(), found->end(),
                             [&](const MovedItem& m) { return m.original == path && stillInTrash(m); });
    // A path without a match is refused with a reason but does not stop the others.
    if (item == found->end()) refused.push_back({path, notMoved(path)});
    else offer(*item);
  }

  // With --json, standard output must hold nothing but the document, so the list for the reader
  // goes to standard error. With --yes as well, nobody is asked and the list is left out.
  std::ostream& shown = context.json ? context.err : context.out;
  if (!context.json || !yes) {
    if (items.empty() && last) shown << "The most recent cleanup moved nothing that is still in the Trash.\n";
    if (!items.empty()) {
      shown << "Put back from the Trash, each to the place it came from:\n";
      printItems(shown, items);
    }
  }
  // The list must have been written before anything is moved; a failed write ends the command
  // here, even with --yes.
  if (!outputWritten(shown)) {
    context.lostOutputNote = "Nothing was put back.\n";
    return kSomethingRefused;
  }

  bool confirmed = false;
  if (!items.empty()) {
    if (yes) {
      confirmed = true;
    } else {
      context.err << "\n" << confirmationPrompt(items.size()) << std::flush;
      std::string answer;
      // End of input counts as no, and so does anything but the exact word: "y" and "YES" put
      // nothing back.
      confirmed = static_cast<bool>(std::getline(context.in, answer)) && answer == "yes";
    }
  }

  std::vector<MovedItem> restored;
  std::vector<std::string> warnings;
  if (confirmed) {
    PutBackResult done = putBackAll(items, context.clock);
    restored = std::move(done.restored);
    warnings = std::move(done.warnings);
    // Refusals from the move itself join those found before the question, so the report and the
    // exit code cover both.
    refused.insert(refused.end(), done.refused.begin(), done.refused.end());
    // Set before the report is printed, so that the outcome can still be told if that output is
    // lost: when 2 of 3 came back, the note says "Put back 2 of 3".
    context.lostOutputNote = "Put back " + std::to_string(restored.size()) + " of " + std::to_string(items.size()) +
                             "; `orvane-cli log` lists each.\n";
  }

  if (context.json) {
    JsonWriter json;
    json.beginObject();
    // items is what was offered and restored is what came back; they differ when the answer was no
    // or a move was refused.
    writeItems(json, "items", items);
    json.key("confirmed").boolean(confirmed);
    writeItems(json, "restored", restored);
    json.key("refused").beginArray();
    for (const auto& r : refused) json.beginObject().key("path").string(r.path).key("reason").string(r.reason).endObject();
    json.endArray().key("warnings").beginArray();
    for (const auto& warning : warnings) json.string(warning);
    context.out << json.endArray().endObject().text();
  } else {
    // Three outcomes: a count after a yes, nothingPutBack after a no, and no line here when there
    // was nothing to offer. A no without refusals still ends in kSuccess.
    if (confirmed)
      context.out << "\nPut back " << restored.size() << (restored.size() == 1 ? " item.\n" : " items.\n");
    else if (!items.empty())
      context.out << "\n" << sentences::nothingPutBack << "\n";
    for (const auto& warning : warnings) context.out << shownPath(warning) << "\n";
    if (!refused.empty()) {
      context.out << "Not put back:\n";
      for (const auto& r : refused) context.out << "  " << shownPath(r.path) << "\n    " << shownPath(r.reason) << "\n";
    }
  }
  // A put back that left a warning (its stale Trash record, its log record) is no clean success.
  return refused.empty() && warnings.empty() ? kSuccess : kSomethingRefused;
}

}  // namespace orvane::cli
