#pragma once

#include <string>
#include <vector>

#include "cli/command_table.h"

namespace orvane::cli {

// A command line taken apart: global options wherever they stood, the command, and its own
// options and plain arguments in their order.
struct CommandLine {
  bool json = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> grants;      // --grant folders as given
  const CommandSpec* command = nullptr;  // none: no command named
  Arguments arguments;
};

// The line, or the one-line usage error that stops it before anything is done. Empty words are
// refused everywhere: an unset shell variable must not turn into the working folder.
struct CommandLineParse {
  CommandLine line;
  std::string error;  // empty when the line is good
};
CommandLineParse parseCommandLine(const std::vector<std::string>& words);

}  // namespace orvane::cli
