#include <iostream>

#include "cli/cli_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return orvane::cli::run(arguments, std::cout, std::cerr, std::cin);
}
