#pragma once

#include <string>
#include <vector>

namespace orvane::test {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs a program with arguments (no shell), feeding `input` on standard input.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input = "");

}  // namespace orvane::test
