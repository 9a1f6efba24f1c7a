/*
 * Runs the built orvane-cli as a separate process and compares its output, error text and exit
 * status with exact expected values. The cli helper covers the plain runs; two tests go through
 * runProgram directly, to change HOME or to start a copy of the program from another place. The
 * protect command answers one line per path in the order given, and paths that do not exist get an
 * answer too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/locations.h"
#include "core/paths.h"
#include "support/built_programs.h"
#include "support/fixture_tree.h"
#include "support/run_program.h"

namespace orvane {
namespace {

using test::orvaneCliProgram;
using test::runProgram;

test::ProgramRun cli(const std::vector<std::string>& arguments) { return runProgram(orvaneCliProgram(), arguments); }

TEST(CliProtect, PrintsEachPathsSentenceOrNotProtected) {
  test::FixtureTree tree;
  std::string plain = tree.file("notes.txt");
  auto run = cli({"protect", homePath(), plain, homePath() + "/.ssh/id_rsa"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, homePath() + ": This is one of your computer's main folders.\n" + plain + ": not protected\n" +
                         homePath() + "/.ssh/id_rsa: It's inside \u201C.ssh\u201D, which holds keys, passwords or "
                                      "version history.\n");
  EXPECT_EQ(run.err, "");
}

TEST(CliProtect, SpeaksOfTheSystemAndKeepsTheRealHomeUnderAWrongHome) {
  EXPECT_EQ(cli({"protect", "/usr/bin"}).out, "/usr/bin: This belongs to the system.\n");
  const std::string realHome = databaseHomePath();
  if (realHome.empty()) GTEST_SKIP() << "this user has no home in the user database";
  const std::string documents = realHome + "/Documents";
  // Each value of HOME is absolute but wrong, or not absolute at all. The answer for Documents
  // must stay the same, so protection cannot rest on HOME alone.
  for (const std::string& wrongHome : {std::string("/"), std::string(parentPath(realHome)), std::string("relative")}) {
    auto run = runProgram("/usr/bin/env", {"HOME=" + wrongHome, orvaneCliProgram(), "protect", documents});
    EXPECT_EQ(run.out, documents + ": This is one of your computer's main folders.\n") << "HOME=" << wrongHome;
  }
}

TEST(CliProtect, ShowsControlCharactersInNamesAsEscapes) {
  auto run = cli({"protect", homePath() + "/a\nb"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, homePath() + "/a\\nb: not protected\n");
}

TEST(CliProtect, RefusesTheProgramsOwnFolder) {
  // A copy of the program placed in the home folder protects the folder it runs from.
  test::FixtureTree tree{"bin"};
  std::string copy = tree.path("orvane-cli");
  std::filesystem::copy_file(orvaneCliProgram(), copy);
  // Nothing creates "other": it is only a name beside the copy, so its refusal shows that the
  // folder is covered and not just the program file.
  auto run = runProgram(copy, {"protect", copy, tree.path("other")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, copy + ": Orvane won't remove Xcode or itself.\n" + tree.path("other") +
                         ": Orvane won't remove Xcode or itself.\n");
}

TEST(CliUsage, NoArgumentOrHelpPrintsUsage) {
  for (auto arguments : {std::vector<std::string>{}, {"--help"}, {"help"}}) {
    auto run = cli(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: orvane-cli"), std::string::npos);
    EXPECT_NE(run.out.find("protect PATH..."), std::string::npos);
  }
}

TEST(CliUsage, BadArgumentsGiveOneLineAndStatusTwo) {
  // The three cases are a command without its operand, an unknown command and an unknown option.
  for (auto arguments : {std::vector<std::string>{"protect"}, {"frobnicate"}, {"-rf"}}) {
    auto run = cli(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_EQ(run.out, "");
    // Counting line feeds catches both a missing final one and a second line such as a usage text.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.starts_with("orvane-cli: ")) << run.err;
  }
}

}  // namespace
}  // namespace orvane
