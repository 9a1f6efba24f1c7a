// The bash completion the program prints, loaded into bash and asked for completions.

#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::cli;

// Asks the program for its bash, fish and zsh completion scripts, loads each into the real shell
// and compares the answers with fixed ones. A single table of unfinished command lines serves both
// bash and fish, so the two cannot drift apart on commands, options and ids. The zsh test checks
// the syntax and how the script classifies the word being completed. The shells must be installed
// at the paths used here.
constexpr const char* kFish = "/usr/bin/fish";
constexpr const char* kZsh = "/usr/bin/zsh";

TEST(CliCompletion, BashOffersCommandsOptionsIdsKindsAndPaths) {
  test::FixtureTree tree;
  tree.folder("projects");
  tree.folder("pictures");
  tree.file("notes.txt");
  tree.file("-odd");
  auto script = cli({"completion", "bash"});
  ASSERT_EQ(script.status, 0);
  // The scripts share the tree with the sample files. Their names begin with c and o, so they
  // match none of the path prefixes completed below.
  const std::string file = tree.file("completion.bash", script.out);
  const std::string fishFile = tree.file("orvane-cli.fish", cli({"completion", "fish"}).out);

  const std::string root = tree.root() + "/";
  // What is offered depends on the command: scan takes folders, so "n" gives nothing there, while
  // describe also offers notes.txt. Likewise "--y" completes for clean but not for review.
  const struct {
    std::vector<std::string> words;  // the last one is being completed
    std::string offered;             // one a line
  } cases[] = {
      {{"sc"}, "scan\n"},
      {{"--json", "c"}, "caches\nclean\ncompletion\n"},
      {{"log", "-"}, "--\n--grant\n--help\n--json\n--version\n-h\n-n\n"},
      {{"review", "--manual", "/a", "--y"}, ""},
      {{"clean", "--manual", "/a", "--y"}, "--yes\n"},
      {{"clean", "--cache", "de"}, "derived\ndevsupport\n"},
      {{"review", "--build", root, "--kind", "Java"}, "JavaScript libraries\n"},
      {{"review", "--build", root, "--kind", "Android"}, "Android build output\nAndroid native build\n"},
      {{"grants", ""}, "add\nremove\n"},
      {{"grants", "add", root + "p"}, root + "pictures\n" + root + "projects\n"},
      {{"--grant", root + "p"}, root + "pictures\n" + root + "projects\n"},
      {{"scan", root + "n"}, ""},
      {{"describe", root + "n"}, root + "notes.txt\n"},
      {{"review", "--manual", root + "n"}, root + "notes.txt\n"},
      {{"describe", "--", root + "-"}, root + "-odd\n"},
      {{"help", "gr"}, "grants\n"},
      {{"completion", "z"}, "zsh\n"},
  };
  for (const auto& c : cases) {
    std::string words = "orvane-cli";
    // The quotes keep an empty last word, as in "grants ''", which asks for everything that may
    // follow.
    for (const auto& word : c.words) words += " '" + word + "'";
    // Sets the variables bash would set and calls the function directly. For "--json c" there are
    // three words, so COMP_CWORD is 2. An empty reply is tested first because printf would still
    // print a blank line, and LC_ALL=C fixes the sort order.
    const std::string driver = "source \"$1\"\nCOMP_WORDS=(" + words +
                               ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_orvane_cli\n"
                               "[ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort\n";
    // After -c and its script, "bash" becomes $0 and the file becomes $1.
    auto run = test::runProgram("/bin/bash", {"--norc", "-c", driver, "bash", file});
    EXPECT_EQ(run.status, 0) << words << run.err;
    EXPECT_EQ(run.out, c.offered) << words;

    // fish marks the paths it offers in its own way; the fixed words must agree.
    if (c.offered.find(root) != std::string::npos) continue;
    std::string line = "orvane-cli";
    // Here the words are joined without quotes, so an empty last word leaves a trailing space,
    // which tells fish that a new word begins.
    for (const auto& word : c.words) line += " " + word;
    auto fish = test::runProgram(kFish, {"--no-config", "-c",
                                         "source $argv[1]; complete -C $argv[2] | LC_ALL=C sort", fishFile, line});
    EXPECT_EQ(fish.status, 0) << words << fish.err;
    // fish prints a description after a tab where there is one, so equality also means that the
    // candidates carry none.
    EXPECT_EQ(fish.out, c.offered) << "fish: " << line;
  }
}

TEST(CliCompletion, ZshScriptParsesAndReadsTheLineAsBashDoes) {
  test::FixtureTree tree;
  const std::string file = tree.file("_orvane-cli", cli({"completion", "zsh"}).out);
  // With -n zsh only parses the script and runs nothing.
  EXPECT_EQ(test::runProgram(kZsh, {"-n", file}).status, 0);
  // The script ends by completing, which needs a completion context; its functions stay defined.
  auto kinds = test::runProgram(
      kZsh, {"-fc",
             "source $1 2>/dev/null; _orvane_cli_kind de clean --cache; _orvane_cli_kind '' grants add; "
             "_orvane_cli_kind - -- log; _orvane_cli_kind x --json",  // after --, no options
             "zsh", file});
  // Each call passes the word being completed and then the words before it, and prints the kind of
  // word due and the command found. The last line ends in a space because --json is an option, so
  // no command is known yet.
  EXPECT_EQ(kinds.out, "cacheId clean\nfolder grants\nnone log\ncommand \n");
}

}  // namespace
}  // namespace orvane
