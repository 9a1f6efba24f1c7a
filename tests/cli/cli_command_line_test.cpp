// The command line as a whole: what is refused before anything is done, options wherever they
// stand, and output that cannot be written.

#include <gtest/gtest.h>

#include <QJsonArray>

#include "cli/cli_run.h"
#include "core/child_names.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::cli;
using test::cliAnHourAhead;
using test::cliAnHourAheadAfter;
using test::jsonOf;
using test::text;

// Runs the program with malformed lines, with options in unusual places and with a standard output
// that fails, then checks both what it says and what is left on disk. CliCommandLine::inTree
// starts the program inside the fixture folder, so relative names refer to files that could really
// be moved. The trash, the log and the stored grants are looked at afterwards to prove that a
// refused line left no trace. A trash folder that was never created counts as empty.
bool trashIsEmpty() { return !existence(trashFolder() + "/files").exists || childNames(trashFolder() + "/files").empty(); }
// Reads the log as the program prints it, so an untouched log gives the sentence for an empty log,
// not an empty string.
std::string logText() { return cli({"log"}).out; }

// A granted, old-enough folder as the working folder: were an empty path taken for "here", the
// whole folder would pass the review and move.
class CliCommandLine : public ::testing::Test {
 protected:
  // The tests rely on exactly these two entries and on notes.txt holding 7 bytes.
  CliCommandLine() {
    tree.file("notes.txt", "keep me");
    tree.file("-x", "a name like an option");
  }
  // The root is quoted for the shell, so it may contain spaces but not a single quote.
  test::ProgramRun inTree(const std::vector<std::string>& arguments) {
    return cliAnHourAheadAfter("cd '" + tree.root() + "'", arguments);
  }
  test::FixtureTree tree{"work"};
};

TEST_F(CliCommandLine, BadLinesAreRefusedWithOneLineAndNothingMoved) {
  const std::string root = tree.root();
  // Many of these lines carry a valid grant, and several also --yes, so the faulty part alone must
  // stop them.
  const std::vector<std::vector<std::string>> cases{
      {"--grant", root, "clean", "--manual", "", "--yes"},
      {"--grant", root, "clean", "--yes", "--build", ""},
      {"--grant", root, "clean", "--yes", "--cache", ""},
      {"--grant", root, "clean", "--yes", "--build", root, "--kind", ""},
      {"--grant", "", "clean", "--manual", root, "--yes"},
      {"--grant", root, "clean", "--manual", root, "--yes", "--force"},
      {"--grant", root, "clean", "--manual", root, "-y"},
      {"--grant", root, "review", "--manual", root, "--yes"},
      {"--grant", root, "clean", "--manual", root, "--yes", "-n", "3"},
      {"--grant", root, "describe", ""},
      {"--grant", root, "protect", ""},
      {"--grant", root, "list", ""},
      {"--grant", root, "scan", ""},
      {"--grant", root, "scan", root, "--frobnicate"},
      {"describe", "-x"},
      {"grants", "add", ""},
      {"grants", "remove", ""},
      {"log", "-n", ""},
      {"log", "-n"},
      {"help", "frobnicate"},
      {"completion", "tcsh"},
      {"--version", ""},
  };
  for (const auto& arguments : cases) {
    std::string line;
    // The brackets make an empty argument visible in a failure message, as [].
    for (const auto& argument : arguments) line += " [" + argument + "]";
    auto run = inTree(arguments);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.out, "") << line;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << line << run.err;
    EXPECT_TRUE(run.err.starts_with("orvane-cli: ")) << line << run.err;
  }
  // Checked once after all the lines, since no single one may have moved, logged or stored
  // anything.
  EXPECT_TRUE(existence(tree.path("notes.txt")).exists);
  EXPECT_TRUE(trashIsEmpty());
  EXPECT_EQ(logText(), "The action log is empty.\n");
  // Neither a --grant on the command line nor the refused "grants add" may leave a stored grant.
  EXPECT_EQ(cli({"grants"}).out, "No folders are granted.\n");
}

TEST_F(CliCommandLine, GlobalOptionsStandAnywhereAndDoubleDashEndsOptions) {
  auto before = jsonOf(inTree({"--json", "--grant", tree.root(), "list", tree.root()}));
  auto after = jsonOf(inTree({"list", tree.root(), "--json", "--grant", tree.root()}));
  // The count guards the comparison below, which two equally empty results would also pass.
  EXPECT_EQ(after["entries"].toArray().size(), 2);
  EXPECT_EQ(after, before);

  auto named = inTree({"describe", "--", "-x", "--json"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.out.find(tree.path("-x") + "\n"), std::string::npos) << named.out;
  // No such file exists, yet the run ends with status 0: the name gets its own line, with a text
  // after the colon.
  EXPECT_NE(named.out.find(tree.path("--json") + ": "), std::string::npos) << "after --, even --json is a path";

  auto review = jsonOf(inTree({"review", "--manual", "notes.txt", "--json", "--grant", tree.root()}));
  ASSERT_EQ(review["items"].toArray().size(), 1);
  // A relative name is reported as a full path, resolved against the working folder.
  EXPECT_EQ(text(review["items"].toArray()[0].toObject()["path"]), tree.path("notes.txt"));

  auto help = cli({"scan", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: orvane-cli scan")) << help.out;
  auto version = cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "orvane-cli " ORVANE_VERSION "\n");
}

TEST_F(CliCommandLine, LostOutputIsAFailureThatNamesWhatMoved) {
  // The shell redirects its output before it starts the program. Every write to /dev/full fails
  // with "no space left", while standard error still works.
  auto json = cliAnHourAheadAfter("exec >/dev/full",
                                  {"--grant", tree.root(), "--json", "clean", "--yes", "--manual", tree.path("notes.txt")});
  EXPECT_EQ(json.status, 1);
  // With --json the move has already happened when the report is lost, so the summary and the
  // moved path go to standard error instead.
  EXPECT_EQ(json.err, "orvane-cli: standard output could not be written\nMoved 1 item (7 bytes) to the Trash.\n  " +
                          tree.path("notes.txt") + "\n`orvane-cli log` lists every move.\n");
  EXPECT_FALSE(existence(tree.path("notes.txt")).exists);
  EXPECT_NE(logText().find(tree.path("notes.txt")), std::string::npos) << "the log tells the truth";

  // The plan could not be shown, so nothing moves even with --yes.
  auto text = cliAnHourAheadAfter("exec >/dev/full", {"--grant", tree.root(), "clean", "--yes", "--manual", tree.path("-x")});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err, "orvane-cli: standard output could not be written\nNothing was moved.\n");
  EXPECT_TRUE(existence(tree.path("-x")).exists);

  // Commands that change nothing must report lost output too, or a script would take a truncated
  // result for a complete one.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"drives"}, {"--help"}, {"completion", "bash"}}) {
    auto run = cliAnHourAheadAfter("exec >/dev/full", arguments);
    EXPECT_EQ(run.status, 1) << arguments[0];
    EXPECT_EQ(run.err, "orvane-cli: standard output could not be written\n") << arguments[0];
  }
}

}  // namespace
}  // namespace orvane
