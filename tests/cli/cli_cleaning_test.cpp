// review and clean: the plan, the confirmation, the recheck and the move, run end to end.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <QJsonArray>

#include "cli/cli_run.h"
#include "cleanup/action_log.h"
#include "cleanup/execution.h"
#include "core/file_lock.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::cli;
using test::cliAnHourAhead;
using test::jsonOf;
using test::text;

// Runs the review, clean and log commands on a small tree of files and checks the printed text,
// the JSON, the exit status and where each file ends up. The CliCleaning fixture builds a new tree
// for every test, and granted() puts the grant for that tree in front of a command line. Most
// review and clean runs use a clock an hour ahead, because a file written just now is blocked as
// recently changed. The tests look up the trash, lock and log through the location helpers, so
// these must lead to the folders the program uses. The CliArguments tests need no tree: they cover
// refused arguments and help.
constexpr const char* kEnv = "/usr/bin/env";

// Looks for the exact name only, so an item that was renamed on arrival would not be found; a
// trash that does not exist yet simply gives false.
bool inTrash(const std::string& name) { return existence(trashFolder() + "/files/" + name).exists; }

class CliCleaning : public ::testing::Test {
 protected:
  CliCleaning() {
    tree.file("old.log", std::string(5000, 'x'));
    tree.file("cache/a", "aaa");
    tree.file("cache/b", "bbb");
  }
  // The arguments are taken by value, so the insert changes a copy. {"review", "--manual", p}
  // becomes {"--grant", root, "review", "--manual", p}.
  std::vector<std::string> granted(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--grant", tree.root()});
    return arguments;
  }

  // Members are initialised before the constructor body runs, so the tree exists when the body
  // writes its files, although it is declared further down.
  test::FixtureTree tree{"work"};
};

TEST_F(CliCleaning, ReviewPrintsThePlanAndMovesNothing) {
  auto fresh = cli(granted({"review", "--manual", tree.path("old.log")}));
  EXPECT_EQ(fresh.status, 1) << "a file changed just now is blocked";
  EXPECT_NE(fresh.out.find("0 passed the current checks \u00B7 1 blocked"), std::string::npos) << fresh.out;
  // Heading, path and reason are matched as one string, which ties the reason to this very path.
  EXPECT_NE(fresh.out.find("Blocked \u2014 no override\n  " + tree.path("old.log") + "\n    Recently changed: old.log."),
            std::string::npos)
      << fresh.out;

  // With the clock an hour on, the same file passes, so its age alone caused the block above.
  auto later = cliAnHourAhead(granted({"review", "--manual", tree.path("old.log"), tree.path("cache")}));
  EXPECT_EQ(later.status, 0) << later.out << later.err;
  // The whole output is compared, so any extra line fails. The entry count includes the selected
  // item itself: 1 for the file, 3 for cache with a and b.
  EXPECT_EQ(later.out,
            "Review before moving\n2 passed the current checks \u00B7 0 blocked\n\nItems in this review\n"
            "  old.log\n    " + tree.path("old.log") + "\n    1 filesystem entries inspected \u00B7 5 KB logical size\n"
            "  cache\n    " + tree.path("cache") + "\n    3 filesystem entries inspected \u00B7 6 bytes logical size\n");

  // This folder lies outside the granted tree, so it must be blocked while cache passes in the
  // same run.
  test::FixtureTree outside("outside", test::testRoot());
  auto json = jsonOf(cliAnHourAhead(granted({"--json", "review", "--manual", tree.path("cache"), outside.root()})));
  // ASSERT rather than EXPECT, because the next line indexes into the array.
  ASSERT_EQ(json["items"].toArray().size(), 1);
  const QJsonObject item = json["items"].toArray()[0].toObject();
  EXPECT_EQ(text(item["path"]), tree.path("cache"));
  EXPECT_EQ(item["entries"].toInteger(), 3);
  EXPECT_EQ(item["bytes"].toInteger(), 6);
  ASSERT_EQ(json["blocked"].toArray().size(), 1);
  EXPECT_EQ(text(json["blocked"].toArray()[0].toObject()["path"]), outside.root());
  // Only the presence of a reason is checked here; its wording is left open.
  EXPECT_FALSE(text(json["blocked"].toArray()[0].toObject()["reason"]).empty());

  EXPECT_TRUE(existence(tree.path("old.log")).exists);
  EXPECT_TRUE(existence(tree.path("cache")).exists);
}

TEST_F(CliCleaning, CleanMovesOnlyAfterYes) {
  auto declined = cliAnHourAhead(granted({"clean", "--manual", tree.path("old.log")}), "no\n");
  // Declining is a normal outcome, not a failure, so the status stays 0.
  EXPECT_EQ(declined.status, 0);
  EXPECT_NE(declined.out.find("Entire folders and their contents will move."), std::string::npos);
  EXPECT_NE(declined.out.find("I reviewed these paths and understand that data loss is possible."), std::string::npos);
  // The question goes to standard error while the plan goes to standard output, so redirecting the
  // output does not hide the question.
  EXPECT_NE(declined.err.find("Type \"yes\" to move 1 item to the Trash: "), std::string::npos) << declined.err;
  EXPECT_TRUE(declined.out.ends_with("Nothing was moved.\n")) << declined.out;
  EXPECT_TRUE(existence(tree.path("old.log")).exists);
  EXPECT_FALSE(inTrash("old.log"));

  // No answer is supplied here, and that must end like a "no": status 0 and the file still in
  // place.
  auto noAnswer = cliAnHourAhead(granted({"clean", "--manual", tree.path("old.log")}));
  EXPECT_EQ(noAnswer.status, 0);
  EXPECT_TRUE(existence(tree.path("old.log")).exists);

  // The same file is used a third time, so this move also relies on the two runs before having
  // left it alone.
  auto confirmed = cliAnHourAhead(granted({"clean", "--manual", tree.path("old.log")}), "yes\n");
  EXPECT_EQ(confirmed.status, 0) << confirmed.out << confirmed.err;
  EXPECT_TRUE(confirmed.out.ends_with("\nMoved 1 item (5 KB) to the Trash.\n")) << confirmed.out;
  EXPECT_FALSE(existence(tree.path("old.log")).exists);
  EXPECT_TRUE(inTrash("old.log"));

  // Asks for a single record, which must be the move just confirmed.
  auto log = jsonOf(cli({"--json", "log", "-n", "1"}));
  ASSERT_EQ(log["records"].toArray().size(), 1);
  EXPECT_EQ(text(log["records"].toArray()[0].toObject()["action"]), "TRASHED");
  EXPECT_EQ(text(log["records"].toArray()[0].toObject()["path"]), tree.path("old.log"));
  const std::string table = cli({"log"}).out;
  EXPECT_TRUE(table.starts_with("TIME")) << table;
  EXPECT_NE(table.find("  TRASHED      5 KB  " + tree.path("old.log") + "  Trash destination: "), std::string::npos)
      << table;
}

TEST_F(CliCleaning, AnItemChangedAfterTheReviewIsRefused) {
  // The lambda has to run between the question and the answer: cache/c then appears after the plan
  // was made but before the move, which is the gap the recheck must cover.
  auto run = test::runProgramAnswering(kEnv, test::anHourAhead(granted({"clean", "--manual", tree.path("cache")})),
                                       "Type \"yes\"", "yes\n", [&] { tree.file("cache/c", "new"); });
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Nothing was moved. Blocked or skipped 1.\nSkipped:\n  " + tree.path("cache") +
                         "\n    Contents or identity changed after review."),
            std::string::npos)
      << run.out;
  // The folder is refused as a whole, so both the new file and the old ones stay.
  EXPECT_TRUE(existence(tree.path("cache/c")).exists);
  EXPECT_FALSE(inTrash("cache"));
}

TEST_F(CliCleaning, CleanWithYesAndJsonReportsEverything) {
  auto run = cliAnHourAhead(granted({"--json", "clean", "--yes", "--manual", tree.path("cache"), tree.path("missing")}));
  // One blocked path makes the status 1 even though the other item was moved, so the status alone
  // does not tell whether anything moved.
  EXPECT_EQ(run.status, 1) << "the missing path was blocked";
  auto json = jsonOf(run);
  EXPECT_TRUE(json["confirmed"].toBool());
  EXPECT_EQ(json["moved"].toInteger(), 1);
  EXPECT_EQ(json["movedBytes"].toInteger(), 6);
  EXPECT_TRUE(json["warnings"].toArray().isEmpty());
  ASSERT_EQ(json["skipped"].toArray().size(), 1);
  // A path that the review blocked is reported under skipped, next to the count of what did move.
  EXPECT_EQ(text(json["skipped"].toArray()[0].toObject()["path"]), tree.path("missing"));
  EXPECT_EQ(text(json["summary"]), "Moved 1 item (6 bytes) to the Trash. Blocked or skipped 1.");
  EXPECT_TRUE(inTrash("cache"));
  // Standard error is searched because that is where the question appears when --yes is absent.
  EXPECT_EQ(run.err.find("Type"), std::string::npos) << "--yes asks nothing";
}

TEST_F(CliCleaning, ACleanupInAnotherProcessHoldsOffEveryMove) {
  {
    // The test itself holds the lock in place of another cleanup. It is held until the inner block
    // ends, and the second clean below depends on that release.
    auto held = FileLock::take(cleanupLockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
    ASSERT_TRUE(held) << held.error().description;
    auto refused = cliAnHourAhead(granted({"clean", "--yes", "--manual", tree.path("cache")}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("Another cleanup is running. Wait for it to finish."), std::string::npos) << refused.out;
    EXPECT_TRUE(existence(tree.path("cache/a")).exists);
  }
  // The same command now succeeds, which shows that the lock was the only obstacle.
  auto moved = cliAnHourAhead(granted({"clean", "--yes", "--manual", tree.path("cache")}));
  EXPECT_EQ(moved.status, 0) << moved.out;
  EXPECT_TRUE(inTrash("cache"));
}

TEST_F(CliCleaning, AHostileLogIsAClearErrorAndNothingMoves) {
  const std::string log = ActionLog::logPath();
  // O_CREAT makes the file but not its parent folders, so these must exist first.
  ASSERT_TRUE(createFolders(std::string(parentPath(log))));
  // An 8 GB sparse log of no records, then a FIFO in its place.
  {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing data, so 8LL << 30, or 8,589,934,592 bytes, takes
    // almost no disk space. The LL keeps the shift out of 32-bit int, where it would overflow.
    EXPECT_EQ(::ftruncate(fd, 8LL << 30), 0);
    ::close(fd);
  }
  auto huge = cli({"log"});
  EXPECT_EQ(huge.status, 0) << huge.err;
  EXPECT_EQ(huge.out, "The action log is empty.\n");

  ::unlink(log.c_str());
  // mkfifo fails if the name is taken, hence the unlink before it. A plain blocking open of a FIFO
  // for reading waits for a writer, so the program has to report the wrong file type instead of
  // hanging.
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  auto read = cli({"log"});
  EXPECT_EQ(read.status, 1);
  EXPECT_EQ(read.out, "The action log could not be read: The action log is not a regular file.\n");
  auto clean = cliAnHourAhead(granted({"clean", "--yes", "--manual", tree.path("cache")}));
  EXPECT_EQ(clean.status, 1);
  // A move that cannot be recorded must not happen, so the unusable log keeps cache where it is.
  EXPECT_NE(clean.out.find("Could not write the local action record: The action log is not a regular file. "
                           "Nothing was moved for this item."),
            std::string::npos)
      << clean.out;
  EXPECT_TRUE(existence(tree.path("cache/a")).exists);
  EXPECT_FALSE(inTrash("cache"));
  ::unlink(log.c_str());
}

TEST_F(CliCleaning, BuildAndCacheSelectionsGoThroughTheSameReview) {
  tree.file("app/package.json", "{}");
  tree.file("app/node_modules/lib.js", std::string(1'500'000, 'j'));
  tree.file("web/package.json", "{}");
  tree.file("web/.next/cache/blob", std::string(1'500'000, 'n'));

  // Both projects hold a build folder large enough to be listed, so only the kind filter can leave
  // out web/.next.
  auto json = jsonOf(cliAnHourAhead(granted({"--json", "review", "--build", tree.root(), "--kind", "JavaScript libraries"})));
  ASSERT_EQ(json["items"].toArray().size(), 1) << text(json["items"].toArray()[1].toObject()["path"]);
  EXPECT_EQ(text(json["items"].toArray()[0].toObject()["path"]), tree.path("app/node_modules"));

  auto both = jsonOf(cliAnHourAhead(granted({"--json", "review", "--build", tree.root()})));
  EXPECT_EQ(both["items"].toArray().size(), 2);

  ASSERT_TRUE(createFolders(homeFolder() + "/Library/Developer/Xcode/DerivedData/App-x"));
  // These folders are in the home folder rather than the tree, so the home is granted directly.
  // The item found is App-x, not the DerivedData folder around it.
  auto cache = jsonOf(cliAnHourAhead({"--grant", homeFolder(), "--json", "review", "--cache", "derived", "dotcache"}));
  ASSERT_EQ(cache["items"].toArray().size(), 1);
  EXPECT_EQ(text(cache["items"].toArray()[0].toObject()["path"]), homeFolder() + "/Library/Developer/Xcode/DerivedData/App-x");
  ASSERT_EQ(cache["blocked"].toArray().size(), 1) << "owner-managed categories are never bulk-cleaned";
}

TEST_F(CliCleaning, OlderThanSelectsOnlyFindingsOfProjectsNotChangedForThatLong) {
  for (const std::string project : {"old", "new", "unknown"}) {
    tree.file(project + "/package.json", "{}");
    tree.file(project + "/node_modules/lib.js", std::string(1'500'000, 'j'));  // scans list 1 MB or more
  }
  tree.folder("unknown/1/2/3/4/5/6/7/8/9/10/11");  // past the scan's depth: its age is unknown
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           (std::chrono::system_clock::now() - std::chrono::hours(24 * 100)).time_since_epoch())
                           .count();
  // The two entries are the access and the modification time, both set to 100 days ago, well past
  // the limit of 30 days.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // The project "new" keeps its fresh time. "unknown" gets the same old date as "old", so only its
  // deep folders can explain why it is not selected.
  for (const char* old : {"old/package.json", "unknown/package.json"})
    ASSERT_EQ(::utimensat(AT_FDCWD, tree.path(old).c_str(), times, 0), 0);

  auto json = jsonOf(cliAnHourAhead(granted({"--json", "review", "--build", tree.root(), "--older-than", "30"})));
  ASSERT_EQ(json["items"].toArray().size(), 1);
  // The library file in old/node_modules was written moments ago, yet the finding counts as old:
  // the age is that of the project, not of its build folder.
  EXPECT_EQ(text(json["items"].toArray()[0].toObject()["path"]), tree.path("old/node_modules"));
  // With a limit of 0 every known age qualifies, so "old" and "new" give 2 of the 3 projects.
  auto all = jsonOf(cliAnHourAhead(granted({"--json", "review", "--build", tree.root(), "--older-than", "0"})));
  EXPECT_EQ(all["items"].toArray().size(), 2) << "an unknown age never qualifies";
}

TEST(CliArguments, BadArgumentsGiveOneLineAndStatusTwo) {
  // Each line must fail while the arguments are checked. A grant for a folder that does not exist
  // counts as a bad argument too, with status 2 rather than 1.
  const std::vector<std::vector<std::string>> cases{
      {"review"},
      {"review", "--cache"},
      {"review", "--cache", "nonsense"},
      {"review", "--manual", "/a", "--cache", "derived"},
      {"review", "--kind", "x", "--build", "/a"},
      {"review", "--older-than", "30", "--build", "/a"},
      {"review", "--build", "/a", "--older-than", "soon"},
      {"review", "--build", "/a", "--older-than", "-1"},
      {"review", "/a"},
      {"review", "--manual", "/a", "--yes"},
      {"clean", "--manual"},
      {"clean", "--manual", "/a", "--force"},
      {"log", "-n", "many"},
      {"log", "7"},
      {"list"},
      {"list", "/a", "/b"},
      {"scan"},
      {"drives", "extra"},
      {"grants", "add"},
      {"grants", "forget", "/a"},
      {"--grant"},
      {"--grant", "/definitely/not/a/folder", "drives"},
      {"--json", "frobnicate"},
  };
  for (const auto& arguments : cases) {
    auto run = cli(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0] << " " << (arguments.size() > 1 ? arguments[1] : "");
    EXPECT_EQ(run.out, "");
    // Exactly one newline: the error is a single line, without the usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST(CliArguments, EveryCommandExplainsItself) {
  const std::string usage = cli({"--help"}).out;
  for (const char* command : {"drives", "describe", "protect", "caches", "scan", "list", "review", "clean", "grants", "ignore", "log",
                              "completion", "help"}) {
    // The spaces on both sides keep a command from being matched inside a longer word.
    EXPECT_NE(usage.find(std::string("  ") + command + " "), std::string::npos) << command;
    auto help = cli({command, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with(std::string("usage: orvane-cli ") + command)) << help.out;
    // "help scan" and "scan --help" must print the same text, and so on for each command.
    EXPECT_EQ(cli({"help", command}).out, help.out);
  }
}

}  // namespace
}  // namespace orvane
