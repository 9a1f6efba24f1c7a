// orvane-cli's line parser, fed any words (the input split at NUL bytes, as the kernel hands
// them over). An empty word is always refused; in a line taken, every option belongs to the
// command, and a word that looks like an option is a plain argument only after a "--".

#include <algorithm>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "fuzz_support.h"

using namespace orvane;
using namespace orvane::cli;
using fuzz::require;

namespace {

bool looksLikeOption(std::string_view word) { return word.size() > 1 && word.starts_with('-'); }

bool belongsTo(const CommandSpec& command, std::string_view option) {
  for (const auto& spec : command.options)
    if (spec.name == option) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  const std::string_view input = fuzz::bytesOf(data, size);
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    words.emplace_back(input.substr(start, end - start));
    start = end + 1;
    if (end + 1 == input.size()) words.emplace_back();
  }

  const CommandLineParse parse = parseCommandLine(words);
  bool anyEmpty = false;
  for (const auto& word : words) anyEmpty = anyEmpty || word.empty();
  if (anyEmpty) require(!parse.error.empty(), "an empty word is refused");
  if (!parse.error.empty()) return 0;

  const CommandLine& line = parse.line;
  require(line.command || line.arguments.empty(), "arguments belong to a command");
  for (const auto& grant : line.grants) require(!grant.empty(), "a grant names a folder");
  for (const auto& argument : line.arguments) {
    if (!argument.option.empty()) {
      require(belongsTo(*line.command, argument.option), "an option belongs to the command");
      continue;
    }
    require(!argument.value.empty(), "a plain argument is not empty");
    if (!looksLikeOption(argument.value)) continue;
    // Wherever the word stood, a "--" stood before it.
    const auto last = std::find(words.rbegin(), words.rend(), argument.value);
    require(last != words.rend(), "a plain argument is a word of the line");
    require(std::find(std::next(last), words.rend(), "--") != words.rend(), "a word that looks like an option is one, before --");
  }
  return 0;
}
