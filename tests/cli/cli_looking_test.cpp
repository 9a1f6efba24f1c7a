// The commands that only look: drives, describe, caches, scan, list, grants, log.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <filesystem>
#include <map>

#include "cli/cli_run.h"
#include "core/byte_text.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "quickclean/target_catalogue.h"
#include "support/build_fixtures.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::cli;
using test::cliAnHourAhead;
using test::orvaneCliProgram;
using test::jsonOf;
using test::text;

using test::javaScriptProject;

// Runs the command-line program through the `cli` helpers and compares exit status, printed text
// and parsed JSON with what a test has just put on disk. Files come from a FixtureTree or are
// written straight into the process's own home, and `cliAnHourAhead` runs the same command with a
// later clock, so that files made a moment ago no longer count as recent. The home, its stored
// grants, its ignore list and its growth file outlast a single run of the program. Tests that fill
// them therefore mostly undo it before they end, and some tests need to find them empty.
TEST(CliDrives, ListsTheHomeDriveInTextAndJson) {
  auto run = cli({"drives"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("NAME")) << run.out;
  EXPECT_NE(run.out.find("This Computer  " + homeFolder()), std::string::npos) << run.out;

  auto json = jsonOf(cli({"--json", "drives"}));
  ASSERT_FALSE(json["drives"].toArray().isEmpty());
  const QJsonObject first = json["drives"].toArray()[0].toObject();
  EXPECT_EQ(text(first["name"]), "This Computer");
  EXPECT_EQ(text(first["path"]), homeFolder());
  EXPECT_GT(first["total"].toInteger(), 0);
  // Free space may equal the total but not exceed it; the check above rules out a total of zero,
  // which would make this one pass for an unread drive.
  EXPECT_LE(first["free"].toInteger(), first["total"].toInteger());
  EXPECT_EQ(first["trashBytes"].toInteger(), 0) << "an empty home trash";
  EXPECT_FALSE(first["trashAtLeast"].toBool());
}

TEST(CliDrives, SaysWhatTheHomeTrashHoldsAndLeavesItThere) {
  const std::string held = appendComponent(trashFolder(), "files/kept.bin");
  std::filesystem::create_directories(appendComponent(trashFolder(), "files"));
  ASSERT_TRUE(writeAtomically(held, std::string(3'000'000, 'x')));
  // The expected figure is the allocated size, not the length written. With 4096-byte blocks,
  // 3,000,000 bytes take 733 blocks, which is 3,002,368 bytes, so comparing with the length would
  // fail.
  const std::int64_t bytes = statPath(held)->allocated;

  auto run = cli({"drives"});
  EXPECT_NE(run.out.find("TRASH"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(byteText(bytes)), std::string::npos) << run.out;
  const QJsonObject first = jsonOf(cli({"--json", "drives"}))["drives"].toArray()[0].toObject();
  EXPECT_EQ(first["trashBytes"].toInteger(), bytes);
  EXPECT_TRUE(std::filesystem::exists(held));
  // Empties the trash again, because the drives test above expects `trashBytes` to be 0 in this
  // same home.
  std::filesystem::remove_all(trashFolder());
}

TEST(CliDescribe, GivesEachPathsVerdictAndExplanation) {
  test::FixtureTree tree;
  javaScriptProject(tree, "app", 10);
  const std::string modules = tree.path("app/node_modules");
  // One path exists and one does not. The status stays 0 for the pair: the missing path gets its
  // own line, the path and a colon, instead of failing the command.
  auto run = cli({"describe", modules, tree.path("missing")});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find(modules + "\n  safe: Recognized dependency folder."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(tree.path("missing") + ": "), std::string::npos) << run.out;

  const std::string odd = tree.file("odd\xFF name");
  auto raw = cli({"--json", "describe", odd});
  // Byte 0xFF cannot occur in UTF-8, so the JSON carries it as the lone surrogate 0xDC00 + 0xFF =
  // 0xDCFF. The test looks at the raw output, before a JSON parser has a chance to interpret the
  // escape.
  EXPECT_NE(raw.out.find("odd\\udcff name"), std::string::npos) << raw.out;
  auto json = jsonOf(cli({"--json", "describe", modules}));
  const QJsonObject described = json["paths"].toArray()[0].toObject();
  EXPECT_EQ(text(described["path"]), modules);
  EXPECT_EQ(text(described["verdict"]), "safe");
  EXPECT_FALSE(described["what"].toString().isEmpty());
}

TEST(CliCaches, MeasuresEveryCategoryOfGrantedFolders) {
  ASSERT_TRUE(createFolders(homeFolder() + "/Library/Developer/Xcode/DerivedData/App-x"));
  ASSERT_TRUE(writeAtomically(homeFolder() + "/Library/Developer/Xcode/DerivedData/App-x/blob", std::string(50'000, 'x')));

  // With `--all` the rows must match the catalogue one for one, whether or not a category has a
  // folder here. A size of -1 marks a row that was not measured, which keeps it apart from a
  // measured 0.
  auto ungranted = jsonOf(cli({"--json", "caches", "--all"}));
  ASSERT_EQ(ungranted["caches"].toArray().size(), static_cast<qsizetype>(TargetCatalogue::all().size()));
  for (const auto& row : ungranted["caches"].toArray()) {
    EXPECT_EQ(row.toObject()["size"].toInteger(), -1);
    EXPECT_EQ(text(row.toObject()["issue"]), "Folder access required");
  }

  // The grant covers the whole home, so the issues disappear. Only the derived folder was filled,
  // and every other row must read exactly 0; anything another test leaves in a cache folder of
  // this home would break that.
  auto granted = jsonOf(cli({"--grant", homeFolder(), "--json", "caches"}));
  for (const auto& row : granted["caches"].toArray()) {
    const QJsonObject category = row.toObject();
    EXPECT_TRUE(category["issue"].isNull()) << text(category["id"]);
    if (text(category["id"]) == "derived") {
      EXPECT_GE(category["size"].toInteger(), 50'000);
    }
    else EXPECT_EQ(category["size"].toInteger(), 0) << text(category["id"]);
  }
  auto run = cli({"--grant", homeFolder(), "caches"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("ID ")) << run.out;
  // The id column is as wide as the longest id shown.
  auto line = [&run](const std::string& id) {
    // Searching for a newline, the id and a space finds the id as a whole first cell, not as part
    // of another word. For "\nderived x\n" the start is 0 and the next newline is at 10, so
    // substr(1, 9) gives "derived x". An id without a row gives an empty string, which the
    // devsupport check relies on.
    const auto start = run.out.find("\n" + id + " ");
    return start == std::string::npos ? std::string() : run.out.substr(start + 1, run.out.find('\n', start + 1) - start - 1);
  };
  EXPECT_NE(line("derived").find(" safe     yes "), std::string::npos) << "its folder exists\n" << run.out;
  EXPECT_NE(line("vms").find(" caution  no "), std::string::npos) << "owner-managed: not in bulk\n" << run.out;
  EXPECT_EQ(line("devsupport"), "") << "no folder of it exists\n" << run.out;
  EXPECT_EQ(run.out.find("grants add"), std::string::npos) << "granted: no hint";

  // Without a grant the table still prints and the status is still 0; the advice must be the very
  // last text, after one blank line.
  auto hinted = cli({"caches"});
  EXPECT_EQ(hinted.status, 0);
  EXPECT_TRUE(hinted.out.ends_with(")\n\nGrant the home folder to measure these: orvane-cli grants add ~ (or --grant ~ "
                                   "for one run).\n"))
      << hinted.out;
}

// Each category's measured size from `caches`, with one XDG base folder moved to `folder`,
// which is granted with the home folder.
std::map<std::string, qint64> categorySizes(const std::string& variable, const std::string& folder) {
  auto line = test::anHourAhead({"--grant", homeFolder(), "--grant", folder, "--json", "caches"});
  // `env` reads leading NAME=value words as settings for the command that follows them, so the
  // assignment has to go in front of the whole line.
  line.insert(line.begin(), variable + "=" + folder);
  auto run = test::runProgram("/usr/bin/env", line);
  std::map<std::string, qint64> sizes;
  for (const auto& row : jsonOf(run)["caches"].toArray())
    sizes[text(row.toObject()["id"])] = row.toObject()["size"].toInteger();
  // An empty map means the program gave no usable JSON, so its output and errors are shown here.
  // Callers read the map with [], which turns an absent category into 0 and so fails their lower
  // bounds.
  EXPECT_FALSE(sizes.empty()) << run.out << run.err;
  return sizes;
}

TEST(CliCaches, EachRunKeepsItsMeasurementsAndSaysWhatChangedSinceOneADayOld) {
  const std::string derived = homeFolder() + "/Library/Developer/Xcode/DerivedData/App-y";
  ASSERT_TRUE(createFolders(derived));
  ASSERT_TRUE(writeAtomically(derived + "/blob", std::string(3'000'000, 'x')));
  const auto twoDaysAgo = std::chrono::system_clock::now() - std::chrono::hours(48);
  const std::string growth = appendComponent(processHome(), "growth");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(twoDaysAgo.time_since_epoch()).count();
  // Plants a measurement of 0 bytes dated 48 hours back, in the growth file's own form: a heading
  // line, then the quoted name, the time in seconds and the size. The program must accept it as
  // its own for the comparisons below to work.
  ASSERT_TRUE(writeAtomically(growth, "orvane growth 1\n\"category derived\" " + std::to_string(seconds) + " 0\n"));

  auto json = jsonOf(cli({"--grant", homeFolder(), "--json", "caches"}));
  for (const auto& row : json["caches"].toArray()) {
    const QJsonObject category = row.toObject();
    if (text(category["id"]) == "derived") {
      // The previous size really is 0, so the default of -1 is what tells a recorded zero from a
      // missing or null value.
      EXPECT_EQ(category["previousSize"].toInteger(-1), 0);
      EXPECT_FALSE(text(category["previousTime"]).empty());
    } else {
      EXPECT_TRUE(category["previousSize"].isNull()) << "measured only just now: " << text(category["id"]);
    }
  }
  // The first run has already stored today's size. This second run must still compare with the
  // two-day-old entry: 3,000,000 - 0 gives the "+3" below, while a comparison with the first run
  // would show no growth.
  auto run = cli({"--grant", homeFolder(), "caches"});
  EXPECT_NE(run.out.find("CHANGE"), std::string::npos) << run.out;
  const auto line = run.out.substr(run.out.find("\nderived "), run.out.find('\n', run.out.find("\nderived ") + 1) - run.out.find("\nderived "));
  EXPECT_NE(line.find(" +3"), std::string::npos) << line;
  EXPECT_NE(line.find(" since "), std::string::npos) << line;
  const std::string kept = *readWholeFile(growth);
  // The two entries must stand next to each other, the old one unchanged and the new one after it.
  // That shows a measurement is added and does not replace the older one.
  EXPECT_NE(kept.find("\"category derived\" " + std::to_string(seconds) + " 0\n\"category derived\" "), std::string::npos)
      << "the old measurement and today's: " << kept;
  EXPECT_EQ(kept.find("\"drive "), std::string::npos) << "caches measures no drive";
  // Both have to go: the folder would give later tests a derived size they did not make, and the
  // growth file would give them something to compare with.
  std::filesystem::remove_all(homeFolder() + "/Library");
  std::filesystem::remove(growth);
}

TEST(CliCaches, SystemStorageOnlyWhenAskedMeasuredAndNeverMoved) {
  // Exact naming matters here, since the program looks for a folder called `flatpak` in the data
  // home; a made-up unique name would not be found.
  test::FixtureTree flatpak("flatpak", dataHome(), test::FixtureTree::Naming::exact);
  const std::string app = flatpak.file("app/org.example.Tool/files/bin/tool", std::string(30'000, 'f'));

  EXPECT_FALSE(jsonOf(cli({"--json", "caches"})).contains("system")) << "off unless asked";
  auto json = jsonOf(cli({"--json", "caches", "--system"}));
  // The row stays an empty object if no entry has the id, and the assertion after the loop then
  // stops the test before its fields are read.
  QJsonObject row;
  for (const auto& each : json["system"].toArray())
    if (text(each.toObject()["id"]) == "flatpak") row = each.toObject();
  ASSERT_FALSE(row.isEmpty()) << "the user's Flatpak folder exists";
  EXPECT_GE(row["size"].toInteger(), statPath(app)->allocated);  // and the machine's, where it has one
  EXPECT_TRUE(row["issue"].isNull());
  EXPECT_EQ(text(row["command"]), "flatpak uninstall --unused");
  EXPECT_FALSE(json["caches"].toArray().isEmpty()) << "the categories stay";

  auto run = cli({"caches", "--system"});
  EXPECT_EQ(run.status, 0);
  const auto heading = run.out.find("\nSystem storage, cleaned by its owner (Orvane never moves anything here):\nID ");
  ASSERT_NE(heading, std::string::npos) << run.out;
  // The search begins at the heading, so a line higher up, among the ordinary categories, cannot
  // satisfy it.
  const auto line = run.out.find("\nflatpak ", heading);
  ASSERT_NE(line, std::string::npos) << run.out;
  EXPECT_TRUE(run.out.substr(line, run.out.find('\n', line + 1) - line).ends_with("  flatpak uninstall --unused")) << run.out;
  EXPECT_TRUE(existence(app).exists) << "measuring moves nothing";

  // An option the command does not accept ends in status 2, the same status the ignore test
  // expects for wrong arguments.
  EXPECT_EQ(cli({"caches", "--system", "--everything"}).status, 2);
}

TEST(CliCaches, CacheRowsFollowXdgCacheHomeWithFailedThumbnails) {
  test::FixtureTree cache("cache", test::testRoot());
  const std::string hex = "0123456789abcdef0123456789abcdef.png";
  // Each file belongs to one row: 40,000 + 30,000 bytes to thumbnails, 20,000 to dotcache and
  // 20,000 to pythoncache. The failed thumbnails lie in a folder of their own and must be added to
  // the normal ones.
  cache.file("thumbnails/normal/" + hex, std::string(40'000, 't'));
  cache.file("thumbnails/fail/gnome-thumbnail-factory/" + hex, std::string(30'000, 'f'));
  cache.file("fontconfig/index", std::string(20'000, 'c'));
  cache.file("pip/wheel", std::string(20'000, 'p'));
  auto sizes = categorySizes("XDG_CACHE_HOME", cache.root());
  EXPECT_GE(sizes["thumbnails"], 70'000);
  EXPECT_LT(sizes["thumbnails"], 200'000);
  EXPECT_GE(sizes["dotcache"], 20'000) << "the thumbnails and pip inside are not counted twice";
  // This limit catches double counting. The fontconfig file alone stays a little above 20,000
  // after rounding to blocks; with pip included the row would reach 40,000, and with the
  // thumbnails 90,000.
  EXPECT_LT(sizes["dotcache"], 40'000);
  EXPECT_GE(sizes["pythoncache"], 20'000);
  EXPECT_LT(sizes["pythoncache"], 40'000);
}

TEST(CliCaches, PnpmAndPodmanRowsFollowXdgDataHome) {
  test::FixtureTree data("data", test::testRoot());
  data.file("pnpm/store/v3/files/00/index", std::string(30'000, 'p'));
  data.file("containers/storage/overlay/layer", std::string(40'000, 's'));
  data.file("containers/podman/machine/qemu/disk.raw", std::string(50'000, 'q'));
  auto sizes = categorySizes("XDG_DATA_HOME", data.root());
  // Each id is paired with the length of the one file written for it. The upper limit, 100,000
  // above that, leaves room for blocks and folders: jscache may read from 30,000 up to 129,999.
  const struct {
    const char* id;
    qint64 atLeast;
  } cases[] = {{"jscache", 30'000}, {"containers", 40'000}, {"vms", 50'000}};
  for (const auto& c : cases) {
    EXPECT_GE(sizes[c.id], c.atLeast) << c.id;
    EXPECT_LT(sizes[c.id], c.atLeast + 100'000) << c.id;
  }
}

// A home reached through a link (a linked /home is common): only a location that is itself a
// link counts as redirected.
TEST(CliLinkedHome, QuickCleanAndScanWork) {
  test::FixtureTree real("real-home", test::testRoot());
  real.file("Library/Developer/Xcode/DerivedData/App-x/blob", std::string(50'000, 'x'));
  javaScriptProject(real, "Projects/site", 2'000'000);
  // With the XDG variables unset below, the cache folder falls back to `.cache` in the home, so it
  // is made here and reached through the link as well.
  real.folder(".cache");
  const std::string linked = test::testRoot() + "/linked-home";
  std::filesystem::create_symlink(real.root(), linked);
  auto runAs = [&](std::vector<std::string> arguments) {
    // The shared options go in front of the command word, so each call below names just the
    // command and its own arguments.
    arguments.insert(arguments.begin(), {"--grant", linked, "--json"});
    auto line = test::anHourAhead(arguments);
    // `env` takes its options before assignments. Both XDG variables are removed because a value
    // inherited from the test process would point away from the linked home, and the program would
    // then not be tested on it.
    line.insert(line.begin(), {"-u", "XDG_CACHE_HOME", "-u", "XDG_DATA_HOME", "HOME=" + linked});
    return jsonOf(test::runProgram("/usr/bin/env", line));
  };

  for (const auto& row : runAs({"caches"})["caches"].toArray()) {
    const QJsonObject category = row.toObject();
    EXPECT_TRUE(category["issue"].isNull()) << text(category["id"]) << ": " << text(category["issue"]);
    if (text(category["id"]) == "derived") {
      EXPECT_GE(category["size"].toInteger(), 50'000);
    }
  }
  auto scan = runAs({"scan", linked + "/Projects"});
  EXPECT_TRUE(scan["issues"].toArray().isEmpty()) << text(scan["issues"].toArray()[0]);
  ASSERT_EQ(scan["findings"].toArray().size(), 1);
  // The scan was asked for a path through the link, yet the finding carries the real path, so the
  // link has been resolved by the time it is reported.
  EXPECT_EQ(text(scan["findings"].toArray()[0].toObject()["path"]), real.path("Projects/site/node_modules"));
  std::filesystem::remove(linked);  // test scaffolding: the link this test made
}

TEST(CliScan, ListsFindingsAsTheDesktopKeepsThemAndItsIssues) {
  test::FixtureTree tree;
  // Two projects on either side of the size limit: 2,000,000 bytes are above a megabyte, 10 bytes
  // are far below it. Scanning them fresh and again an hour later shows that the limit applies
  // only once a finding is no longer recent.
  javaScriptProject(tree, "work/big", 2'000'000);
  javaScriptProject(tree, "work/tiny", 10);
  const std::string big = tree.path("work/big/node_modules");
  test::FixtureTree outside("outside", test::testRoot());

  // Only `tree` is granted. The second folder exists but lies outside the grant, and it is
  // reported as an issue while the first is scanned as usual.
  auto fresh = jsonOf(cli({"--grant", tree.root(), "--json", "scan", tree.path("work"), outside.root()}));
  auto findings = fresh["findings"].toArray();
  ASSERT_EQ(findings.size(), 2) << "fresh findings are kept, blocked, whatever their size";
  EXPECT_FALSE(findings[0].toObject()["selectable"].toBool());
  EXPECT_EQ(fresh["issues"].toArray()[0].toString().toStdString(), "Unavailable or missing access: " + outside.root());

  auto later = jsonOf(cliAnHourAhead({"--grant", tree.root(), "--json", "scan", tree.path("work")}));
  findings = later["findings"].toArray();
  ASSERT_EQ(findings.size(), 1) << "the tiny one is below a megabyte";
  const QJsonObject finding = findings[0].toObject();
  EXPECT_EQ(text(finding["path"]), big);
  EXPECT_EQ(text(finding["location"]), tree.path("work"));
  EXPECT_EQ(text(finding["kind"]), "JavaScript libraries");
  EXPECT_EQ(text(finding["verdict"]), "safe");
  EXPECT_TRUE(finding["selectable"].toBool());
  EXPECT_FALSE(finding["isArchive"].toBool());
  EXPECT_GE(finding["size"].toInteger(), 2'000'000);
  // The project was made by the test an hour before the program's "now": its files date it.
  EXPECT_TRUE(text(finding["projectModified"]).ends_with("Z")) << text(finding["projectModified"]);

  auto run = cliAnHourAhead({"--grant", tree.root(), "scan", tree.path("work")});
  EXPECT_EQ(run.status, 0);
  // Columns are padded to their widest cell plus two spaces. "JavaScript libraries" has 20
  // characters, so KIND is followed by 18 spaces; a new kind or a longer age in this test would
  // shift the expected text.
  EXPECT_NE(run.out.find("SIZE  VERDICT  KIND                  PROJECT CHANGED  PATH\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("safe     JavaScript libraries  1 hour ago       " + big + "\n"), std::string::npos) << run.out;
  // The clock is an hour ahead, well past the 15 minutes named in the advice further down, so
  // neither the label nor the advice may appear.
  EXPECT_EQ(run.out.find("Recently changed"), std::string::npos) << run.out;

  // Fresh findings: one label and the short reason on the row, the advice to wait once below.
  auto blocked = cli({"--grant", tree.root(), "scan", tree.path("work")});
  EXPECT_EQ(blocked.status, 0);
  EXPECT_NE(blocked.out.find("blocked  JavaScript libraries  just now         " + big +
                             "  (Recently changed: node_modules.)\n"),
            std::string::npos)
      << blocked.out;
  EXPECT_TRUE(blocked.out.ends_with("\n\nRecently changed items can be reviewed 15 minutes after work stops.\n"))
      << blocked.out;
  EXPECT_EQ(blocked.out.find("Wait at least"), std::string::npos) << blocked.out;
  EXPECT_EQ(blocked.out.find("kept"), std::string::npos) << blocked.out;
}

TEST(CliScan, GroupsIssuesByKindInTextAndListsThemAllInJson) {
  test::FixtureTree tree;
  // Each of the five trees goes deeper than the scan does and gives one depth issue. Together with
  // the missing folder that makes the 6 issues expected in JSON.
  for (const char* top : {"a", "b", "c", "d", "e"}) tree.folder(std::string(top) + "/1/2/3/4/5/6/7/8/9/10/11/12");
  const std::string missing = tree.path("missing");

  auto json = jsonOf(cli({"--grant", tree.root(), "--json", "scan", tree.root(), missing}));
  ASSERT_EQ(json["issues"].toArray().size(), 6);

  auto run = cli({"--grant", tree.root(), "scan", missing, tree.root()});
  EXPECT_EQ(run.status, 0);
  const std::string depth = "  Depth limit: " + tree.root() + "/";
  const std::size_t at = run.out.find("Issues:\n  Unavailable or missing access: " + missing + "\n" + depth);
  ASSERT_NE(at, std::string::npos) << run.out;
  std::size_t shown = 0;
  // Starting each search one character after the last match counts every depth line once. Three of
  // the five are printed, and 5 - 3 = 2 is the number in the closing line.
  for (std::size_t i = run.out.find(depth); i != std::string::npos; i = run.out.find(depth, i + 1)) ++shown;
  EXPECT_EQ(shown, 3u) << run.out;
  // The last path shown ends at folder 10 although 12 were made, which fixes where the scan stops
  // as well as how the summary reads.
  EXPECT_TRUE(run.out.ends_with("/10\n  and 2 more (--json lists every issue)\n")) << run.out;
}

TEST(CliList, ShowsAFolderAsExploreDoesLargestFirst) {
  test::FixtureTree tree;
  // Six entries are made and three are listed: the link, `.DS_Store` and the `._` file are left
  // out, while an ordinary hidden file stays. The sizes 100,000, 20,000 and 1 differ enough for
  // block rounding not to disturb the order.
  tree.file("small.txt", "s");
  tree.file("big/blob", std::string(100'000, 'b'));
  tree.file(".hidden", std::string(20'000, 'h'));
  tree.file(".DS_Store");
  tree.file("._small.txt");
  tree.link("link", "big");

  auto json = jsonOf(cli({"--grant", tree.root(), "--json", "list", tree.root()}));
  auto entries = json["entries"].toArray();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(text(entries[0].toObject()["path"]), tree.path("big"));
  EXPECT_TRUE(entries[0].toObject()["isDir"].toBool());
  EXPECT_EQ(text(entries[1].toObject()["path"]), tree.path(".hidden"));
  EXPECT_EQ(text(entries[2].toObject()["path"]), tree.path("small.txt"));
  EXPECT_TRUE(json["issue"].isNull());

  auto run = cli({"--grant", tree.root(), "list", tree.root()});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("  SIZE  VERDICT  TYPE    NAME       EXPLANATION\n")) << run.out;
  // The explanation is taken from the JSON answer, so this checks that both forms say the same
  // thing without fixing the wording.
  EXPECT_NE(run.out.find("  folder  big        " + text(entries[0].toObject()["what"]) + "\n"), std::string::npos)
      << run.out;

  // Lack of access is an answer here, not a failure: the command prints one sentence instead of a
  // table and ends with 0.
  auto ungranted = cli({"list", tree.root()});
  EXPECT_EQ(ungranted.status, 0);
  EXPECT_EQ(ungranted.out, "Folder access was removed. Choose an accessible folder.\n");
}

TEST(CliText, ShowsNamesThatAreNotPlainTextAsEscapes) {
  test::FixtureTree tree;
  // Each name needs a different escape: a byte that is not UTF-8, the right-to-left override
  // U+202E (bytes E2 80 AE), a newline, a control character and a backslash. Doubling the
  // backslash keeps the result unambiguous, since a file literally named `caf\xe9` shows as
  // `caf\\xe9` and not like the first case.
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"caf\xE9", "caf\\xe9"},
      {"fdp.\xE2\x80\xAEgpj.exe", "fdp.\\u202egpj.exe"},
      {"two\nlines", "two\\nlines"},
      {"bell\x07", "bell\\x07"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const auto& c : cases) {
    tree.file(c.name);
    auto described = cli({"describe", tree.path(c.name)});
    // Cutting at the first newline is itself a check: if the newline in "two\nlines" were printed
    // raw, the line would end after "two".
    EXPECT_EQ(described.out.substr(0, described.out.find('\n')), tree.path(c.shown)) << c.shown;
    auto listed = cli({"--grant", tree.root(), "list", tree.root()});
    EXPECT_NE(listed.out.find("  file  " + c.shown + " "), std::string::npos) << listed.out;
    EXPECT_EQ(cli({c.name}).err, "orvane-cli: unknown command \"" + c.shown + "\" (see orvane-cli --help)\n");
  }
}

TEST(CliIgnore, AnIgnoredFindingIsLeftOutOfScansAndSelectionsUntilTakenBack) {
  test::FixtureTree tree;
  javaScriptProject(tree, "work/big", 2'000'000);
  const std::string big = tree.path("work/big/node_modules");
  EXPECT_EQ(cli({"ignore"}).out, "Nothing is ignored.\n");
  // The steps run in order against one stored list, so each depends on those before it. Adding or
  // removing twice is not an error; it ends with 0 and says nothing changed. Wrong arguments end
  // with 2 and leave standard output empty. Afterwards the folder is still ignored and the
  // category is not, which the JSON check below expects.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  } steps[] = {
      {{"ignore", "add", big}, 0, "Ignored " + big + "\n"},
      {{"ignore", "add", big}, 0, "Already ignored; nothing stored\n"},
      {{"ignore", "add", "--cache", "derived"}, 0, "Ignored --cache derived\n"},
      {{"ignore", "list"}, 0, big + "\n--cache derived\n"},
      {{"ignore", "remove", "--cache", "derived"}, 0, "No longer ignored: --cache derived\n"},
      {{"ignore", "remove", "--cache", "derived"}, 0, "Not ignored; nothing removed\n"},
      {{"ignore", "add"}, 2, ""},
      {{"ignore", "forget", big}, 2, ""},
      {{"ignore", "add", "--cache", "nonsense"}, 2, ""},
  };
  for (const auto& step : steps) {
    auto run = cli(step.arguments);
    EXPECT_EQ(run.status, step.status) << step.arguments[1] << " " << step.arguments.back();
    EXPECT_EQ(run.out, step.out) << step.arguments[1] << " " << step.arguments.back();
  }
  auto json = jsonOf(cli({"--json", "ignore"}));
  EXPECT_EQ(text(json["findings"].toArray()[0]), big);
  EXPECT_TRUE(json["categories"].toArray().isEmpty());

  // JSON keeps the ignored finding and flags it, whereas the text form leaves it out and counts it
  // in the last line. `review --build` drops it in JSON too, because it deals with what would be
  // selected.
  auto scanned = jsonOf(cliAnHourAhead({"--grant", tree.root(), "--json", "scan", tree.path("work")}));
  ASSERT_EQ(scanned["findings"].toArray().size(), 1);
  EXPECT_TRUE(scanned["findings"].toArray()[0].toObject()["ignored"].toBool());
  auto shown = cliAnHourAhead({"--grant", tree.root(), "scan", tree.path("work")});
  EXPECT_EQ(shown.out, "No build files found.\n\n1 ignored (orvane-cli ignore list)\n");
  auto reviewed = jsonOf(cliAnHourAhead({"--grant", tree.root(), "--json", "review", "--build", tree.path("work")}));
  EXPECT_TRUE(reviewed["items"].toArray().isEmpty());

  EXPECT_EQ(cli({"ignore", "remove", big}).out, "No longer ignored: " + big + "\n");
  reviewed = jsonOf(cliAnHourAhead({"--grant", tree.root(), "--json", "review", "--build", tree.path("work")}));
  EXPECT_EQ(reviewed["items"].toArray().size(), 1);
  // The list must end as empty as it began, since it is stored and the first check of this test
  // would fail on anything left over.
  EXPECT_EQ(cli({"ignore"}).out, "Nothing is ignored.\n");
}

TEST(CliIgnore, AnIgnoredCacheCategoryIsLeftOutOfTheCachesTable) {
  ASSERT_TRUE(createFolders(homeFolder() + "/Library/Developer/Xcode/DerivedData/App-x"));
  ASSERT_EQ(cli({"ignore", "add", "--cache", "derived"}).status, 0);

  auto shown = cli({"--grant", homeFolder(), "caches"});
  EXPECT_EQ(shown.out.find("\nderived "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\nvms "), std::string::npos) << "other categories stay\n" << shown.out;
  EXPECT_TRUE(shown.out.ends_with("\n\n1 ignored (orvane-cli ignore list)\n")) << shown.out;
  auto json = jsonOf(cli({"--grant", homeFolder(), "--json", "caches"}));
  std::map<std::string, bool> ignored;
  for (const auto& row : json["caches"].toArray()) ignored[text(row.toObject()["id"])] = row.toObject()["ignored"].toBool();
  // `at` throws when an id has no row, so a category missing from the JSON fails the test instead
  // of reading as "not ignored".
  EXPECT_TRUE(ignored.at("derived"));
  EXPECT_FALSE(ignored.at("vms"));

  // Taking the category back proves that its row returns, and also stops the stored entry from
  // hiding it in other tests.
  ASSERT_EQ(cli({"ignore", "remove", "--cache", "derived"}).status, 0);
  shown = cli({"--grant", homeFolder(), "caches"});
  EXPECT_NE(shown.out.find("\nderived "), std::string::npos) << shown.out;
  EXPECT_EQ(shown.out.find("ignored"), std::string::npos) << shown.out;
}

TEST(CliGrants, AreStoredForTheDesktopProgramButGrantOptionsAreNot) {
  test::FixtureTree tree;
  const std::string kept = tree.folder("kept");
  const std::string once = tree.folder("once");
  EXPECT_EQ(cli({"grants"}).out, "No folders are granted.\n");
  auto added = cli({"grants", "add", kept});
  EXPECT_EQ(added.status, 0);
  EXPECT_EQ(added.out, "Granted " + kept + "\n");
  // `grants` shows stored folders and those of the current run together and marks the latter. The
  // plain call after it shows that `--grant` left nothing behind.
  EXPECT_EQ(cli({"--grant", once, "grants"}).out, kept + "\n" + once + "  (this run only)\n");
  EXPECT_EQ(cli({"grants"}).out, kept + "\n");
  auto json = jsonOf(cli({"--json", "grants"}));
  EXPECT_EQ(text(json["grants"].toArray()[0].toObject()["path"]), kept);
  EXPECT_TRUE(json["grants"].toArray()[0].toObject()["stored"].toBool());

  EXPECT_EQ(cli({"grants", "add", tree.path("missing")}).status, 1);
  EXPECT_EQ(cli({"grants", "remove", kept}).status, 0);
  EXPECT_EQ(cli({"grants"}).out, "No folders are granted.\n");
}

TEST(CliGrants, AddAndRemoveSayWhatTheyDidAndExitByIt) {
  test::FixtureTree tree;
  const std::string home = tree.folder("home");
  const std::string inner = tree.folder("home/Projects");
  const std::string odd = tree.folder("caf\xE9");
  tree.link("linked", "home");
  // The order carries the test. Granting through the link stores its target, so `inner` is then
  // covered and cannot be removed by itself. The two odd names differ in one byte that is not
  // UTF-8: if both were stored as the same replacement character, removing one would take the
  // other with it. Removing the first twice gives 0 and then 1, and the second is still there to
  // remove.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::optional<std::string> out;  // nothing: how a name that is not UTF-8 shows is not this test's
  } steps[] = {
      {{"grants", "add", tree.path("linked")}, 0, "Granted " + home + "\n"},
      {{"grants", "add", inner}, 0,
       inner + " is already covered by the granted folder " + home + "; nothing stored\n"},
      {{"grants", "remove", inner}, 1, inner + " is not a stored grant; nothing removed\n"},
      {{"grants", "add", odd}, 0, std::nullopt},
      {{"grants", "add", tree.folder("caf\xE8")}, 0, std::nullopt},
      {{"grants", "remove", odd}, 0, std::nullopt},
      {{"grants", "remove", odd}, 1, std::nullopt},
      {{"grants", "remove", tree.path("caf\xE8")}, 0, std::nullopt},
      {{"grants", "remove", home}, 0, "Removed " + home + "\n"},
      {{"grants", "remove", tree.path("linked")}, 1, tree.path("linked") + " is not a stored grant; nothing removed\n"},
      {{"grants"}, 0, "No folders are granted.\n"},
  };
  for (const auto& step : steps) {
    auto run = cli(step.arguments);
    EXPECT_EQ(run.status, step.status) << step.arguments.back() << run.out;
    // Steps without an expected text are still checked for their status above, which is what tells
    // the two odd names apart.
    if (step.out) {
      EXPECT_EQ(run.out, *step.out) << step.arguments.back();
    }
  }
}

TEST(CliLog, IsEmptyBeforeAnythingHappened) {
  auto run = cli({"log"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "The action log is empty.\n");
  // A limit on the number of records must also work when there are none to limit.
  EXPECT_EQ(jsonOf(cli({"--json", "log", "-n", "3"}))["records"].toArray().size(), 0);
}

}  // namespace
}  // namespace orvane
