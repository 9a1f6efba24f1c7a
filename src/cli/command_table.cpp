/*
 * Keeps the commands and options of the program as data and makes the usage text from them. The
 * tables are function-local statics, built on first use and constant afterwards, so the references
 * and pointers handed out stay valid. A caller finds a command with findCommand, then looks up an
 * option in that command's list or the global one with findOption. helpText walks the same tables,
 * so a command added to commandTable appears in the command list by itself, while the SELECTION
 * section and the exit statuses are fixed text.
 */
#include "cli/command_table.h"

#include <algorithm>

#include "cli/commands.h"

namespace orvane::cli {
namespace {

// Gives the options of `review`, or with `withYes` those of `clean`, which are the same plus
// --yes. The result refers to a static, and commandTable copies it into the command's entry.
const std::vector<OptionSpec>& selectionOptions(bool withYes) {
  // The second field is the word an option takes itself, the third what the plain words after it
  // are. In `--build A B --kind K`, A and B are folders that follow the option, while K is the
  // value of --kind.
  static const std::vector<OptionSpec> review{
      {"--cache", WordKind::none, WordKind::cacheId},
      {"--build", WordKind::none, WordKind::folder},
      {"--manual", WordKind::none, WordKind::path},
      {"--kind", WordKind::buildKind},
      {"--older-than", WordKind::count},
  };
  // Has to come after `review`, whose finished contents it copies; a selection option added there
  // reaches both commands.
  static const std::vector<OptionSpec> clean = [] {
    auto options = review;
    options.push_back({"--yes"});
    return options;
  }();
  return withYes ? clean : review;
}

// Fills `text` up with blanks to `width`, so that the summaries after it line up. Lengths are
// counted in bytes, which equals columns for the ASCII synopses used here.
std::string padded(std::string_view text, std::size_t width) {
  std::string line(text);
  // At least one blank follows even a text that fills the column. With width 25, `list DIR` gets
  // 17 blanks, while `caches [--all] [--system]`, itself 25 long, becomes 26 and pushes its
  // summary one place to the right.
  line.resize(std::max(width, text.size() + 1), ' ');
  return line;
}

}  // namespace

// Each view refers to a string literal, so it can be kept without a copy. The switch has no
// default, which lets a compiler warn when a WordKind is added but not handled here.
std::string_view placeholder(WordKind kind) {
  switch (kind) {
    case WordKind::path: return "PATH";
    case WordKind::folder: return "DIR";
    case WordKind::cacheId: return "ID";
    case WordKind::buildKind: return "KIND";
    case WordKind::count: return "N";
    case WordKind::command: return "COMMAND";
    case WordKind::shell: return "SHELL";
    case WordKind::grantsAction:
    case WordKind::none: break;
  }
  return "WORD";
}

// The order here is the order in the usage text. `-h` is an entry of its own because findOption
// compares whole names; it has no synopsis, so helpText skips it and the `--help, -h` line speaks
// for both.
const std::vector<OptionSpec>& globalOptions() {
  static const std::vector<OptionSpec> options{
      {"--grant", WordKind::folder, WordKind::none, "--grant DIR", "look at DIR for this run only (not stored)"},
      {"--json", WordKind::none, WordKind::none, "--json", "print one JSON document on standard output"},
      {"--help", WordKind::none, WordKind::none, "--help, -h", "the usage text, or a command's"},
      {"-h"},
      {"--version", WordKind::none, WordKind::none, "--version", "the program's version"},
  };
  return options;
}

// Entries follow the field order of CommandSpec, and their own order is that of the command list
// in the usage text. Fields left off at the end take their defaults: `scan` stops after its
// operands, so it has no options of its own and usesGrants stays true. `drives` writes an empty
// option list only to reach the `false` after it.
const std::vector<CommandSpec>& commandTable() {
  // `completion` and `help` have a null `run` and set `print` instead, so a caller has to test
  // which one is set before calling. Names and texts are views of string literals; a view of a
  // temporary string would dangle. Each synopsis is restated by hand in the `usage:` line of its
  // help text, so the two have to be changed together.
  static const std::vector<CommandSpec> table{
      {"drives", drivesCommand, {{"drives", "the drive list: name, path, free, total, Trash"}},
       "usage: orvane-cli drives\n\nThe home folder's drive (\"This Computer\") and every attached drive Orvane can\n"
       "clean, with free and total space and what your Trash on it holds (Orvane never\nempties a Trash).\n",
       WordKind::none, {}, false},
      {"describe", describeCommand, {{"describe PATH...", "each path's verdict and explanation"}},
       "usage: orvane-cli describe PATH...\n\nEach path's verdict (safe, caution, keep or unknown) and the "
       "explanation\nExplore shows for it. Nothing is read inside the path.\n",
       WordKind::path, {}, false},
      {"protect", protectCommand, {{"protect PATH...", "each path's protection sentence, or \"not protected\""}},
       "usage: orvane-cli protect PATH...\n\nThe sentence saying why each path can never be moved, or "
       "\"not protected\".\n",
       WordKind::path, {}, false},
      {"caches", cachesCommand, {{"caches [--all] [--system]", "the Quick Clean categories: id, verdict, size or its issue"}},
       "usage: orvane-cli caches [--all] [--system]\n\nThe Quick Clean categories, measured: id, verdict, size, whether it can "
       "be cleaned\nin bulk (the others are managed in their own app), title and the issue that\nstopped a "
       "measurement. Waits for every measurement. Categories whose folders all lie\nunder ~/Library are left "
       "out unless one of their folders exists;\n--all lists every category. --system adds the system storage a Linux desktop\n"
       "grows (the systemd journal, the APT cache, Flatpak, disabled Snap revisions),\n"
       "read-only, with the command that cleans each; Orvane never moves anything there.\n",
       WordKind::none, {{"--all"}, {"--system"}}},
      {"scan", scanCommand, {{"scan DIR...", "build files found in each location, and the scan's issues"}},
       "usage: orvane-cli scan DIR...\n\nSearches each granted folder for build output, dependency folders "
       "and\narchives, measures what it finds, and lists findings of 1 MB or more (and\neverything that is "
       "kept), largest first, then the scan's issues.\n",
       WordKind::folder},
      {"list", listCommand, {{"list DIR", "one folder's entries as Explore shows them, largest first"}},
       "usage: orvane-cli list DIR\n\nOne granted folder's entries with their verdicts, measured and sorted "
       "largest\nfirst, as Explore shows them.\n",
       WordKind::folder},
      {"review", reviewCommand,
       {{"review SELECTION", "the plan: items that may move and blocked paths; moves nothing"}},
       "usage: orvane-cli review SELECTION\n\nInspects the selection as the review sheet does and prints the "
       "plan: the items\nthat passed (path, entries inspected, bytes) and every blocked path with its\n"
       "reason. Moves nothing. Exit status 1 when anything was blocked.\n\n"
       "SELECTION: --cache ID... | --build DIR... [--kind KIND]... [--older-than DAYS] | --manual PATH...\n",
       WordKind::none, selectionOptions(false)},
      {"clean", cleanCommand,
       {{"clean SELECTION [--yes]", "review, show the plan, ask, then recheck and move to the Trash"}},
       "usage: orvane-cli clean SELECTION [--yes]\n\nReviews the selection, prints the plan, the warning and "
       "the acknowledgement,\nthen asks you to type yes (--yes answers for you). Each item is rechecked\n"
       "against the review and moved to the Trash only when nothing changed. Prints the\nsummary and every "
       "skipped path. Exit status 1 when anything was blocked or skipped.\n\n"
       "SELECTION: --cache ID... | --build DIR... [--kind KIND]... [--older-than DAYS] | --manual PATH...\n",
       WordKind::none, selectionOptions(true)},
      {"grants", grantsCommand,
       {{"grants", "the granted folders"},
        {"grants add DIR", "grant a folder, as the desktop program's \"Allow Access\" does"},
        {"grants remove DIR", "take a grant back"}},
       "usage: orvane-cli grants | grants add DIR | grants remove DIR\n\nThe folders Orvane may look at, "
       "shared with the desktop program.\n",
       WordKind::grantsAction},
      {"ignore", ignoreCommand,
       {{"ignore [list]", "the build findings and cache categories never suggested"},
        {"ignore add PATH...", "never suggest these findings (--cache ID... for categories)"},
        {"ignore remove PATH...", "suggest them again (--cache ID... for categories)"}},
       "usage: orvane-cli ignore [list] | ignore add PATH... | ignore add --cache ID...\n"
       "       ignore remove PATH... | ignore remove --cache ID...\n\n"
       "Build findings (by their exact path) and Quick Clean categories (by id) that\n"
       "are never suggested: scan leaves them out of its table (--json marks them), and\n"
       "clean --build never selects them. Shared with the desktop program.\n",
       WordKind::grantsAction, {{"--cache"}}, false},
      {"log", logCommand,
       {{"log [-n N]", "the last N action-log records (20 by default), oldest first"}},
       "usage: orvane-cli log [-n N]\n\nThe last N records of the action log (20 by default), oldest first: "
       "time,\naction, size, path and note.\n",
       WordKind::none, {{"-n", WordKind::count}}, false},
      {"moved", movedCommand,
       {{"moved [-n N]", "what Orvane moved that is still in the Trash, newest first"}},
       "usage: orvane-cli moved [-n N]\n\nThe last N items (20 by default) Orvane moved to the Trash that are "
       "still\nthere and can be put back, newest first: when, size, the place each came\nfrom and its place in "
       "the Trash.\n",
       WordKind::none, {{"-n", WordKind::count}}, false},
      {"restore", restoreCommand,
       {{"restore PATH... [--yes]", "put back moved items, by the paths they came from"},
        {"restore --last [--yes]", "put back what the most recent cleanup moved"}},
       "usage: orvane-cli restore PATH... [--yes] | restore --last [--yes]\n\nPuts items Orvane moved to the "
       "Trash back where they came from: the given\npaths (as `moved` lists them), or everything the most recent "
       "cleanup moved.\nShows them, then asks you to type yes (--yes answers for you). An item goes\nback only "
       "by a rename that replaces nothing, into a granted folder that is\nstill there. Exit status 1 when "
       "anything was not put back.\n",
       WordKind::path, {{"--last"}, {"--yes"}}},
      {"completion", nullptr,
       {{"completion SHELL", "a completion script for bash, zsh or fish"}},
       "usage: orvane-cli completion bash|zsh|fish\n\nPrints the shell's completion script for orvane-cli. The "
       "installed program\nputs them where each shell finds them.\n",
       WordKind::shell, {}, false, completionCommand},
      {"help", nullptr, {{"help [COMMAND]", "this text, or one command's"}},
       "usage: orvane-cli help [COMMAND]\n\nThe usage text, or one command's.\n", WordKind::command, {}, false,
       helpCommand},
  };
  return table;
}

// Compares whole names, case included, so neither `Scan` nor the prefix `sc` finds `scan`. An
// unknown name gives null, which the caller must test for; otherwise the pointer leads into the
// static table and there is nothing to free.
const CommandSpec* findCommand(std::string_view name) {
  const auto& table = commandTable();
  auto found = std::find_if(table.begin(), table.end(), [&](const CommandSpec& c) { return c.name == name; });
  return found == table.end() ? nullptr : &*found;
}

// Searches just the list it is given: `-n` is found among the options of `log` but not among
// globalOptions, so the two need separate calls. Null means the name is not in that list.
const OptionSpec* findOption(const std::vector<OptionSpec>& options, std::string_view name) {
  auto found = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
  // The pointer is good only as long as `options` lives and is not changed, so it must not be kept
  // from a temporary vector.
  return found == options.end() ? nullptr : &*found;
}

// Without a topic the text is put together anew on each call, in the order in which it is read:
// usage line, commands, SELECTION, global options, closing notes.
std::string helpText(const CommandSpec* topic) {
  if (topic) return std::string(topic->help);
  std::string text =
      "usage: orvane-cli [--grant DIR]... [--json] COMMAND [ARGS]\n"
      "\n"
      "Orvane shows how full your drives are and helps reclaim space safely: nothing is\n"
      "ever deleted, only moved to the Trash after a review and a recheck of every item.\n"
      "\n"
      "commands:\n";
  // One line for each synopsis, not for each command: `grants` adds three. Two blanks and a column
  // of 25 put a summary at the 28th character of its line, unless the synopsis fills the column.
  for (const auto& command : commandTable())
    for (const auto& [synopsis, summary] : command.lines) text += "  " + padded(synopsis, 25) + std::string(summary) + "\n";
  // Fixed text, so a change in selectionOptions has to be repeated here and in the SELECTION lines
  // of the `review` and `clean` help.
  text +=
      "\n"
      "SELECTION (for review and clean), one of:\n"
      "  --cache ID...                 Quick Clean categories, by the ids `caches` shows\n"
      "  --build DIR... [--kind KIND]  every reviewable build-file finding the scan of DIR\n"
      "                                finds (only those of each KIND given, as `scan` names them;\n"
      "                                with --older-than DAYS, only those whose project has not\n"
      "                                changed for DAYS days)\n"
      "  --manual PATH...              the paths themselves, each reviewed inside its parent\n"
      "\n"
      "options (anywhere on the line; -- ends the options):\n";
  // The test drops entries without a synopsis, here `-h`. A column of 14 leaves three blanks after
  // `--grant DIR`, the longest synopsis.
  for (const auto& option : globalOptions())
    if (!option.synopsis.empty()) text += "  " + padded(option.synopsis, 14) + std::string(option.summary) + "\n";
  text +=
      "\n"
      "Only granted folders are looked at: those granted in the desktop program or with\n"
      "`grants add`, plus --grant. Exit status: 0 done; 1 review, clean or restore blocked or\n"
      "skipped something, a grant failed, or the output could not be written; 2 usage error,\n"
      "nothing done.\n";
  return text;
}

}  // namespace orvane::cli
