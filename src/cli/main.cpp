#include <csignal>
#include <iostream>

#include "cli/cli_commands.h"

int main(int argc, char** argv) {
  // A reader that went away is lost output to report, not a reason to die silently after a move.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return orvane::cli::run(arguments, std::cout, std::cerr, std::cin);
}
