#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::cli {

// Runs one command line (without the program name); returns the exit status.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, std::istream& in);

}  // namespace orvane::cli
