#pragma once

// The one table of orvane-cli's commands and options: the line parser, the help texts and the
// shell completions are all made from it.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

namespace orvane::cli {

struct Context;

// What a word stands for, so completions can offer the right things.
enum class WordKind { none, path, folder, cacheId, buildKind, count, command, grantsAction, shell };

// The word's name in usage texts: DIR, PATH, ID, KIND, N.
std::string_view placeholder(WordKind kind);

struct OptionSpec {
  std::string_view name;
  WordKind value = WordKind::none;      // the word the option takes, if any
  WordKind following = WordKind::none;  // what the plain words after it are (a selection source)
  std::string_view synopsis = {};       // for the usage text; empty: not listed there
  std::string_view summary = {};
};

struct CommandSpec {
  std::string_view name;
  int (*run)(const Arguments&, Context&);
  // Lines of the command list in the usage text: synopsis and summary.
  std::vector<std::pair<std::string_view, std::string_view>> lines;
  std::string_view help;  // `orvane-cli COMMAND --help`
  WordKind operands = WordKind::none;
  std::vector<OptionSpec> options = {};
  bool usesGrants = true;  // looks at files, so the stored grants are restored first
  // Instead of `run`, for commands that only print text and touch no settings or files.
  int (*print)(const Arguments&, std::ostream& out, std::ostream& err) = nullptr;
};

const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(std::string_view name);
const OptionSpec* findOption(const std::vector<OptionSpec>& options, std::string_view name);

// Accepted anywhere on the line, before a `--`.
const std::vector<OptionSpec>& globalOptions();

// The whole usage text, its command list and options taken from the tables; or, given a
// command, that command's help.
std::string helpText(const CommandSpec* topic = nullptr);

}  // namespace orvane::cli
