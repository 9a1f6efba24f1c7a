/*
 * Splits the argument words into global options, one command and that command's own arguments,
 * without running anything. A single pass goes from left to right; the first plain word picks the
 * command, which decides what further options are known. The first mistake ends the pass with a
 * message.
 */
#include "cli/command_line.h"


namespace orvane::cli {
namespace {

bool looksLikeOption(const std::string& word) { return word.size() > 1 && word.starts_with('-'); }

}  // namespace

CommandLineParse parseCommandLine(const std::vector<std::string>& words) {
  CommandLineParse parse;
  CommandLine& line = parse.line;
  auto fail = [&parse](std::string message) {
    parse.error = std::move(message);
    return parse;
  };
  for (const auto& word : words)
    if (word.empty()) return fail("an argument is empty; a path or value cannot be empty");

  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !looksLikeOption(word)) {
      if (line.command) line.arguments.push_back({{}, word});
      else if (!(line.command = findCommand(word))) return fail("unknown command \"" + word + "\"");
      continue;
    }
    // Global options are looked up first and work on either side of the command. A command's own
    // option must follow it: `-n 5 log` fails because no command is known yet.
    const OptionSpec* option = findOption(globalOptions(), word);
    const bool global = option != nullptr;
    if (!option && line.command) option = findOption(line.command->options, word);
    if (!option)
      return fail("unknown option " + word +
                  (line.command ? " for " + std::string(line.command->name) : std::string()));
    std::string value;
    if (option->value != WordKind::none) {
      // The next word is the value whatever it looks like, so `--grant --json` takes "--json" as
      // the folder.
      if (++i == words.size()) return fail(std::string(option->name) + " needs " + std::string(placeholder(option->value)));
      value = words[i];
    }
    // Any other global option lands in the last branch and sets help, so a new one needs a branch
    // of its own.
    if (!global) line.arguments.push_back({option->name, std::move(value)});
    else if (option->name == "--json") line.json = true;
    else if (option->name == "--grant") line.grants.push_back(std::move(value));
    else if (option->name == "--version") line.version = true;
    else line.help = true;
  }
  return parse;
}

}  // namespace orvane::cli
