// review and clean: the same inspection, plan, recheck and move as the desktop program.

#include <algorithm>
#include <iostream>
#include <string>

#include "cleanup/execution.h"
#include "cleanup/make_plan.h"
#include "cleanup/review_sentences.h"
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/output_check.h"
#include "cli/selection.h"
#include "core/paths.h"
#include "core/shown_path.h"
#include "platform/freedesktop_trash.h"
#include "platform/proc_running_applications.h"

namespace orvane::cli {
namespace {

// Blocked items get a section only when there are some, while an empty item list is stated
// outright, so the reader can tell that nothing would be moved.
void printPlan(std::ostream& out, const CleanupPlan& plan) {
  out << sentences::reviewTitle << "\n" << sentences::reviewCounts(plan.items.size(), plan.blocked.size()) << "\n\n";
  out << sentences::reviewItemsSection << "\n";
  if (plan.items.empty()) out << "  " << sentences::reviewNoItems << "\n";
  for (const auto& item : plan.items)
    out << "  " << shownPath(lastComponent(item.request.url)) << "\n    " << shownPath(pathText(item.request.url))
        << "\n    " << sentences::reviewItemDetail(item.snapshot.entries.size(), item.snapshot.bytes) << "\n";
  if (!plan.blocked.empty()) {
    out << "\n" << sentences::reviewBlockedSection << "\n";
    for (const auto& blocked : plan.blocked)
      out << "  " << shownPath(blocked.path) << "\n    " << shownPath(blocked.reason) << "\n";
  }
}

// Serves both the plan's blocked items and the items skipped during a run, which share one type
// and so one JSON shape.
void writeSkipped(JsonWriter& json, std::string_view key, const std::vector<SkippedItem>& skipped) {
  json.key(key).beginArray();
  for (const auto& item : skipped) json.beginObject().key("path").string(item.path).key("reason").string(item.reason).endObject();
  json.endArray();
}

void writePlan(JsonWriter& json, const CleanupPlan& plan) {
  json.key("items").beginArray();
  for (const auto& item : plan.items)
    json.beginObject()
        .key("path").string(pathText(item.request.url))
        .key("entries").number(static_cast<std::int64_t>(item.snapshot.entries.size()))
        .key("bytes").number(item.snapshot.bytes)
        .endObject();
  json.endArray();
  writeSkipped(json, "blocked", plan.blocked);
}

// Both commands get their plan here, which keeps what `review` shows in line with what `clean`
// offers. The progress line goes out of scope on return, before the caller prints the plan.
std::optional<CleanupPlan> reviewSelection(const Selection& selection, Context& context, const RunningApplications& apps) {
  ProgressLine progress(context.err, context.progress);
  CleanupInput input = selectionInput(selection, context, progress);
  progress.show(sentences::inspectingSelection);
  return makePlan(std::move(input), apps, context.clock, {});
}

// What to tell when the result cannot be printed: the summary and every moved path.
std::string movedNote(const CleanupPlan& plan, const TrashResult& result) {
  std::string note = summaryText(result) + "\n";
  // The result names what was skipped, not what was moved, so the moved paths are the plan's items
  // less the skipped ones: 3 items with 1 skipped list 2 paths. The comparison is on the pathText
  // form, which the skipped entries must match exactly.
  for (const auto& item : plan.items) {
    const std::string path = pathText(item.request.url);
    const bool skipped = std::any_of(result.skipped.begin(), result.skipped.end(),
                                     [&path](const SkippedItem& s) { return s.path == path; });
    if (!skipped) note += "  " + shownPath(path) + "\n";
  }
  return note + "`orvane-cli log` lists every move.\n";
}

std::string confirmationPrompt(std::size_t count) {
  return "Type \"yes\" to move " + std::to_string(count) + (count == 1 ? " item" : " items") + " to the Trash: ";
}

}  // namespace

int reviewCommand(const Arguments& arguments, Context& context) {
  SelectionParse parse = parseSelection(arguments);
  if (!parse.parsed) return usageError(context, "review: " + parse.error);
  ProcRunningApplications apps;
  const CleanupPlan plan = *reviewSelection(parse.parsed->selection, context, apps);
  if (context.json) {
    JsonWriter json;
    json.beginObject();
    writePlan(json, plan);
    context.out << json.endObject().text();
  } else {
    printPlan(context.out, plan);
  }
  // Anything blocked makes the exit code kSomethingRefused, even when other items could be moved,
  // so a script can tell that the plan is partial.
  return plan.blocked.empty() ? kSuccess : kSomethingRefused;
}

int cleanCommand(const Arguments& arguments, Context& context) {
  SelectionParse parse = parseSelection(arguments);
  if (!parse.parsed) return usageError(context, "clean: " + parse.error);
  ProcRunningApplications apps;
  const CleanupPlan plan = *reviewSelection(parse.parsed->selection, context, apps);

  // People read the plan before they answer; with --json it goes to standard error.
  std::ostream& shown = context.json ? context.err : context.out;
  // With --json and --yes there is nobody to read the plan first, and the JSON written at the end
  // carries its items and blocked paths anyway.
  if (!context.json || !parse.parsed->yes) {
    printPlan(shown, plan);
    shown << "\n" << sentences::reviewWarning << "\n\n" << sentences::reviewAcknowledgement << "\n"
          << sentences::reviewNote << "\n";
  }

  // A plan that could not be shown is no ground for a move.
  if (!outputWritten(shown)) {
    context.lostOutputNote = "Nothing was moved.\n";
    return kSomethingRefused;
  }

  bool confirmed = false;
  // An empty plan is never confirmed, not even by --yes, so no question is asked and runCleanup is
  // not called.
  if (!plan.items.empty()) {
    if (parse.parsed->yes) {
      confirmed = true;
    } else {
      // The question goes to standard error in text mode too, and is flushed because the next step
      // waits for input.
      context.err << "\n" << confirmationPrompt(plan.items.size()) << std::flush;
      std::string answer;
      // A failed read counts as no, and so does an answer other than exactly "yes".
      confirmed = static_cast<bool>(std::getline(context.in, answer)) && answer == "yes";
    }
  }

  // Stays empty unless the cleanup ran; the report and exit code below test it to tell a run from
  // a plan left alone.
  std::optional<TrashResult> result;
  if (confirmed) {
    FreedesktopTrash trash(context.clock);
    ProgressLine progress(context.err, context.progress);
    result = runCleanup(plan.items, plan.blocked, CleanupServices{apps, context.clock, trash},
                        [&progress](std::size_t i, std::size_t n) { progress.show(sentences::progress(i, n)); });
    // Must come before the report: by now items may have been moved, and this note names them if
    // the report cannot be printed.
    context.lostOutputNote = movedNote(plan, *result);
  }

  if (context.json) {
    JsonWriter json;
    json.beginObject();
    writePlan(json, plan);
    json.key("confirmed").boolean(confirmed);
    // Without a run these keys are absent rather than zero, so a reader of the JSON has to look at
    // "confirmed" first.
    if (result) {
      json.key("moved").number(result->moved).key("movedBytes").number(result->movedBytes);
      json.key("warnings").beginArray();
      for (const auto& warning : result->warnings) json.string(warning);
      json.endArray();
      writeSkipped(json, "skipped", result->skipped);
      json.key("summary").string(summaryText(*result));
    }
    context.out << json.endObject().text();
  } else if (result) {
    context.out << "\n" << summaryText(*result) << "\n";
    for (const auto& warning : result->warnings) context.out << shownPath(warning) << "\n";
    if (!result->skipped.empty()) {
      context.out << "Skipped:\n";
      for (const auto& skipped : result->skipped)
        context.out << "  " << shownPath(skipped.path) << "\n    " << shownPath(skipped.reason) << "\n";
    }
  } else if (!plan.items.empty()) {
    context.out << "\nNothing was moved.\n";
  }
  // After a run its skipped list alone decides. Without one the plan decides, so answering no to a
  // plan with nothing blocked is a success.
  if (result) return result->skipped.empty() ? kSuccess : kSomethingRefused;
  return plan.blocked.empty() ? kSuccess : kSomethingRefused;
}

}  // namespace orvane::cli
