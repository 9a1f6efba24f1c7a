#pragma once

#include <functional>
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

// The same, but waits until `prompt` shows on standard error, runs `beforeAnswer`, and only then
// writes `input`.
ProgramRun runProgramAnswering(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& prompt, const std::string& input,
                               const std::function<void()>& beforeAnswer);

}  // namespace orvane::test
