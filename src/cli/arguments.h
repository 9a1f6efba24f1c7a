#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::cli {

// One word of a command line after the global options are taken out: an option the command
// accepts (with its value when it takes one), or a plain argument (`option` empty).
struct Argument {
  std::string_view option;
  std::string value;
};
using Arguments = std::vector<Argument>;

// The plain arguments of a command that accepts no options of its own.
std::vector<std::string> plainArguments(const Arguments& arguments);

}  // namespace orvane::cli
