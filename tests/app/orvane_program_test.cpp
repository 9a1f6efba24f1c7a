/*
 * Runs the built orvane program with different arguments and compares its exit status, output and
 * error text with a table of expected answers.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/built_programs.h"
#include "support/run_program.h"

namespace orvane {
namespace {

TEST(OrvaneProgramTest, HelpUnknownOptionsAndNoDisplayEachGiveTheirAnswer) {
  // The last two cases expect the no-display answer, so a display set in the tester's own
  // environment must not reach them.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(variable);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--help"}, 0, "Usage: orvane [--login-item]", ""},
      {{"--bogus"}, 2, "", "orvane: unknown option \u201C--bogus\u201D; see orvane --help\n"},
      {{"--login-item", "two\nlines"}, 2, "", "orvane: unknown option \u201Ctwo\\nlines\u201D; see orvane --help\n"},
      {{}, 1, "", "orvane: no display to open a window on; use orvane-cli for the command line.\n"},
      {{"--login-item"}, 1, "", "orvane: no display to open a window on; use orvane-cli for the command line.\n"},
  };
  for (const auto& c : cases) {
    const auto run = test::runProgram(test::orvaneProgram(), c.arguments);
    EXPECT_EQ(run.status, c.status) << c.err;
    // Only the start is compared, so the help may go on after its usage line.
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace orvane
