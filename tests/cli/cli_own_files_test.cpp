// The program's own files in a hostile or damaged home: the action log, its lock, the settings
// file and user-dirs.dirs as a FIFO, a link, a huge file or nested too deep. No command hangs
// or crashes; each says what is wrong in a sentence and moves nothing it should not.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <future>

#include "cleanup/action_log.h"
#include "cli/cli_run.h"
#include "core/file_descriptor.h"
#include "core/file_lock.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::cli;
using test::cliAnHourAhead;

// Puts a damaged or hostile file where the program keeps one of its own, runs real commands
// against it and checks both the sentence they print and the files that must survive. The fixture
// removes `Library` from the process's home before and after each test, so neither a log nor a
// planted file passes from one test to the next. `tree` is a separate work folder, and `granted`
// puts the option that opens it in front of a command. Tests that plant several shapes at one path
// clear that path before each.
class CliOwnFiles : public ::testing::Test {
 protected:
  CliOwnFiles() { fs::remove_all(appendComponent(processHome(), "Library")); }
  ~CliOwnFiles() override { fs::remove_all(appendComponent(processHome(), "Library")); }

  std::vector<std::string> granted(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--grant", tree.root()});
    return arguments;
  }

  test::FixtureTree tree{"work"};
};

TEST_F(CliOwnFiles, ALogLockHeldElsewhereMakesEveryLogCommandSayBusyAndMoveNothing) {
  const std::string file = tree.file("old.log", "x");
  ASSERT_TRUE(createFolders(std::string(parentPath(ActionLog::logPath()))));
  // The test process itself holds the lock, and `held` has to live until the last run has ended.
  // Without waiting, a lock already taken elsewhere fails the assertion at once.
  auto held = FileLock::take(ActionLog::lockPath(), FileLock::Kind::exclusive, FileLock::Wait::no);
  ASSERT_TRUE(held);

  const struct {
    const char* name;
    std::vector<std::string> line;
  } cases[] = {
      {"clean", granted({"clean", "--yes", "--manual", file})},
      {"log", {"log"}},
      {"moved", {"moved"}},
      {"restore", granted({"restore", "--last"})},
  };
  // All at once: each waits out the same bounded time.
  std::vector<std::future<test::ProgramRun>> runs;
  // The explicit async policy gives each run its own thread. Deferred runs would start one by one
  // at `get`, and four waits of 5 seconds would take 20. The lambda copies the line, so it does
  // not depend on the loop variable.
  for (const auto& c : cases)
    runs.push_back(std::async(std::launch::async, [line = c.line] { return cliAnHourAhead(line, "yes\n"); }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const test::ProgramRun run = runs[i].get();
    EXPECT_NE(run.status, 0) << cases[i].name;
    EXPECT_NE((run.out + run.err).find("The action log is busy: another process has held it for 5 seconds."),
              std::string::npos)
        << cases[i].name << ": " << run.out << run.err;
  }
  EXPECT_TRUE(existence(file).exists);
  // The log itself must not appear either: a command that cannot get the lock leaves no record
  // behind.
  EXPECT_FALSE(existence(ActionLog::logPath()).exists);
}

TEST_F(CliOwnFiles, ALogThatIsALinkIsNeverWrittenThroughAndNothingIsMoved) {
  const std::string file = tree.file("old.log", "x");
  const std::string elsewhere = tree.file("elsewhere.txt", "kept\n");
  ASSERT_TRUE(createFolders(std::string(parentPath(ActionLog::logPath()))));
  // The link points at an ordinary file that could well be written, so only a check on the log
  // path itself can refuse it. The last line of the test confirms that the target kept its text.
  fs::create_symlink(elsewhere, ActionLog::logPath());

  auto clean = cliAnHourAhead(granted({"clean", "--yes", "--manual", file}));
  EXPECT_NE(clean.status, 0);
  EXPECT_NE(clean.out.find("The action log is not a regular file."), std::string::npos) << clean.out << clean.err;
  EXPECT_TRUE(existence(file).exists);
  auto log = cli({"log"});
  EXPECT_NE(log.status, 0);
  EXPECT_NE(log.out.find("The action log could not be read: The action log is not a regular file."),
            std::string::npos)
      << log.out;
  EXPECT_EQ(readWholeFile(elsewhere).value(), "kept\n");
}

// The hostile shapes of a file the program only reads.
struct Shape {
  const char* name;
  std::function<void(const std::string&)> make;
};
// Each shape defeats a plain read in its own way: opening a FIFO waits for a writer, `/dev/zero`
// never ends, and the sparse file claims 8 × 2^30 = 8,589,934,592 bytes while taking almost no
// disk space. The order matters to the settings test, which matches reasons to shapes by position.
const Shape kHostileShapes[] = {
    {"a FIFO", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    {"a link to /dev/zero", [](const std::string& file) { fs::create_symlink("/dev/zero", file); }},
    {"a huge sparse file",
     [](const std::string& file) {
       FileDescriptor sparse{::open(file.c_str(), O_WRONLY | O_CREAT, 0600)};
       ASSERT_EQ(::ftruncate(sparse.fd, 8LL << 30), 0);
     }},
};

TEST_F(CliOwnFiles, ADamagedUserDirsFileReadsAsAbsentForDescribeReviewAndScan) {
  const std::string userDirs = appendComponent(configHome(), "user-dirs.dirs");
  const std::string documents = appendComponent(homeFolder(), "Documents");
  ASSERT_TRUE(createFolders(documents));
  for (const Shape& shape : kHostileShapes) {
    // Making a FIFO or a link fails if the path already exists, so the previous shape is removed
    // first.
    fs::remove(userDirs);
    shape.make(userDirs);
    auto describe = cli({"describe", documents});
    EXPECT_EQ(describe.status, 0) << shape.name << ": " << describe.err;
    // Documents must still be recognized as a main folder although the file that could name it
    // cannot be read.
    auto review = cli({"--grant", homeFolder(), "review", "--manual", documents});
    EXPECT_NE(review.out.find("This is one of your computer's main folders."), std::string::npos)
        << shape.name << ": " << review.out << review.err;
    auto scan = cli({"--grant", tree.root(), "scan", tree.root()});
    EXPECT_EQ(scan.status, 0) << shape.name << ": " << scan.out << scan.err;
  }
  fs::remove(userDirs);
}

// A settings file that hung or crashed every command reading grants: set aside with a sentence
// on standard error, and the command runs with the default settings.
TEST_F(CliOwnFiles, ADamagedSettingsFileIsSetAsideAndEveryCommandRuns) {
  const std::string settings = appendComponent(settingsFolder(), "orvane.conf");
  ASSERT_TRUE(createFolders(settingsFolder()));
  std::string deep;
  // Each level adds 17 characters, 680,000 in all. That is well under the 4,194,304-byte limit, so
  // this file is refused for its depth and not for its size.
  for (int level = 0; level < 40'000; ++level) deep += R"(\0\0\0\t\0\0\0\x1)";
  std::vector<Shape> shapes(std::begin(kHostileShapes), std::end(kHostileShapes));
  shapes.push_back({"a grants value nested 40,000 deep", [&deep](const std::string& file) {
                      ASSERT_TRUE(writeAtomically(file, "[General]\nsecurityScopedBookmarks=@Variant(" + deep + ")\n"));
                    }});
  // Matched to `shapes` by index, with the nested value last; a new shape needs its reason at the
  // same position.
  const std::string reasons[] = {"It is not a regular file.", "It is not a regular file.",
                                 "It is larger than 4194304 bytes.",
                                 "A value in it is nested more than 32 levels deep."};
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"grants"}, granted({"review", "--manual", tree.file("old.log", "x")})}) {
      // Planted afresh for each command, because the run before has moved the file aside.
      fs::remove(settings);
      shapes[i].make(settings);
      auto run = cli(line);
      EXPECT_EQ(run.err, "The settings file " + settings + " is damaged: " + reasons[i] + " It was set aside as " +
                             settings + ".damaged, and Orvane starts with the default settings.\n")
          << shapes[i].name << ", " << line[0];
      EXPECT_NE(run.status, -1) << shapes[i].name << ": " << line[0] << " did not end by itself";
      // `symlink_status` looks at the entry itself, so for the link it is the link that must have
      // been moved, whatever it points to.
      EXPECT_TRUE(fs::exists(fs::symlink_status(settings + ".damaged"))) << shapes[i].name;
      // If this stayed, the next file would be set aside under a numbered name and the expected
      // message would no longer match.
      fs::remove(settings + ".damaged");
    }
  }
  fs::remove(settings);
  // A second damaged file never replaces the first one set aside.
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  ASSERT_TRUE(writeAtomically(settings + ".damaged", "earlier"));
  EXPECT_NE(cli({"grants"}).err.find("It was set aside as " + settings + ".damaged-2,"), std::string::npos);
  EXPECT_EQ(readWholeFile(settings + ".damaged").value(), "earlier");
  fs::remove(settings + ".damaged");
  fs::remove(settings + ".damaged-2");
}

}  // namespace
}  // namespace orvane
