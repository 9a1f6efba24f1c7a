// A Linux developer's home: the caches its tools keep and the build folders of its projects,
// measured, reviewed and moved end to end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <map>
#include <set>

#include "cli/cli_run.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "quickclean/target_catalogue.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::cli;
using test::cliAnHourAhead;
using test::jsonOf;
using test::text;

// Fills the home folder with tool caches of known size, then measures, reviews and cleans them
// through the program. The kLinuxRows table drives both sides: the fixture writes one data file
// into each listed folder, and the tests work out the expected sizes and paths from the same rows.
// A new row is therefore written and checked without further code, though the fixed counts and
// titles in the tests may need to follow. The last test does the same for build folders in a
// project tree, without the fixture.
constexpr std::size_t kBytesPerFolder = 40'000;

// The folders of the Linux categories, relative to the home folder (the tests' cache home is
// its ".cache", their data home its ".local/share").
const std::map<std::string, std::vector<std::string>> kLinuxRows{
    {"pythoncache", {".cache/pip", ".cache/uv", ".cache/pypoetry/cache", ".cache/pypoetry/artifacts"}},
    {"gocache", {".cache/go-build", "go/pkg/mod"}},
    {"jvmcache", {".m2/repository", ".gradle/wrapper/dists"}},
    {"jscache", {".cache/yarn", ".yarn/berry/cache", ".local/share/pnpm/store"}},
    {"browsertest", {".cache/ms-playwright", ".cache/Cypress"}},
    {"compilercache", {".cache/ccache", ".ccache", ".cache/sccache"}},
    {"containers", {".local/share/containers/storage"}},
    {"androidimages", {"Android/Sdk/system-images"}},
};

std::string home(const std::string& relative) { return homeFolder() + "/" + relative; }

class CliLinuxHome : public ::testing::Test {
 protected:
  CliLinuxHome() {
    for (const auto& [id, folders] : kLinuxRows)
      for (const auto& folder : folders) write(folder + "/data", kBytesPerFolder);
    write(".cache/fontconfig/index", 10'000);  // the owner-managed ".cache" row's own
    // Go keeps its modules read-only.
    write("go/pkg/mod/example.com/m@v1.0.0/go.mod", 100);
    ::chmod(home("go/pkg/mod/example.com/m@v1.0.0").c_str(), 0555);
  }
  // Entries cannot be removed from a folder without write permission on it, so it is given back
  // here; otherwise an ordinary user could not clear the home folder afterwards.
  ~CliLinuxHome() override { ::chmod(home("go/pkg/mod/example.com/m@v1.0.0").c_str(), 0755); }

  // ASSERT macros return from the function around them, so they need a void function and cannot
  // stand in the constructor itself. A failed write ends only its own call; the constructor
  // carries on with the next.
  static void write(const std::string& relative, std::size_t bytes) {
    ASSERT_TRUE(createFolders(std::string(parentPath(home(relative)))));
    ASSERT_TRUE(writeAtomically(home(relative), std::string(bytes, 'c')));
  }
};

TEST_F(CliLinuxHome, EachCategoryMeasuresItsOwnFoldersOnceAndLibraryCategoriesAreLeftOut) {
  auto json = jsonOf(cli({"--grant", homeFolder(), "--json", "caches"}));
  std::map<std::string, qint64> sizes;
  for (const auto& row : json["caches"].toArray()) sizes[text(row.toObject()["id"])] = row.toObject()["size"].toInteger();
  for (const auto& [id, folders] : kLinuxRows) {
    // Must come before sizes[id], which would insert a missing id with size 0 and upset the count
    // of categories below.
    ASSERT_TRUE(sizes.contains(id)) << id;
    const qint64 bytes = static_cast<qint64>(folders.size() * kBytesPerFolder);
    EXPECT_GE(sizes[id], bytes) << id;
    // Allows 8192 bytes a folder for whatever is measured beyond the data. For the four
    // pythoncache folders the range is 160,000 up to 192,768, so a folder counted twice, 40,000
    // more, falls outside. gocache gets 8192 extra for its additional module file and folders.
    EXPECT_LT(sizes[id], bytes + static_cast<qint64>(folders.size()) * 8192 + (id == "gocache" ? 8192 : 0)) << id;
  }
  EXPECT_GE(sizes["dotcache"], 10'000);
  // The row's own file has 10,000 bytes. Counting just one of the 40,000-byte folders under .cache
  // again would break the limit.
  EXPECT_LT(sizes["dotcache"], 20'000) << "what the Linux categories measure is not counted again";
  for (const char* libraryOnly : {"audioPreviews", "derived", "devsupport", "sims", "simcache", "appcache"})
    EXPECT_FALSE(sizes.contains(libraryOnly)) << libraryOnly;
  // The 6 stands for the names in the loop above, so the two must change together.
  EXPECT_EQ(sizes.size(), TargetCatalogue::all().size() - 6);

  auto all = jsonOf(cli({"--grant", homeFolder(), "--json", "caches", "--all"}));
  // With --all the left-out categories are listed again. The checks below use fixed positions, so
  // adding or reordering a category changes them.
  ASSERT_EQ(all["caches"].toArray().size(), 21);
  EXPECT_EQ(text(all["caches"].toArray()[0].toObject()["id"]), "audioPreviews");
  EXPECT_EQ(text(all["caches"].toArray()[20].toObject()["id"]), "androidimages");
  EXPECT_FALSE(all["caches"].toArray()[20].toObject()["bulkCleanup"].toBool());
  EXPECT_TRUE(all["caches"].toArray()[13].toObject()["bulkCleanup"].toBool());
}

TEST_F(CliLinuxHome, BulkCategoriesPassTheReviewAndOwnerManagedOnesAreBlocked) {
  std::vector<std::string> arguments{"--grant", homeFolder(), "--json", "review", "--cache"};
  std::set<std::string> expected;
  for (const auto& [id, folders] : kLinuxRows) {
    // All the ids follow one --cache option, so a single review covers every category.
    arguments.push_back(id);
    if (!isOwnerManaged(id))
      for (const auto& folder : folders) expected.insert(home(folder));
  }
  auto run = cliAnHourAhead(arguments);
  auto json = jsonOf(run);
  std::set<std::string> reviewed;
  for (const auto& item : json["items"].toArray()) reviewed.insert(text(item.toObject()["path"]));
  // Sets are compared, so the order does not matter, but a missing or additional folder fails. The
  // bulk rows give 16 folders.
  EXPECT_EQ(reviewed, expected) << run.out;
  const QJsonArray blocked = json["blocked"].toArray();
  ASSERT_EQ(blocked.size(), 2) << run.out;
  std::set<std::string> titles;
  for (const auto& line : blocked) {
    // A category blocked as a whole has no single folder to name, so its title stands in the path
    // field.
    titles.insert(text(line.toObject()["path"]));
    EXPECT_EQ(text(line.toObject()["reason"]),
              "Use the owning app or Explore to inspect this category. Bulk cleanup is unavailable.");
  }
  EXPECT_EQ(titles, (std::set<std::string>{"Container images and storage (Podman)", "Android system images"}));
  EXPECT_TRUE(existence(home("go/pkg/mod")).exists) << "a review moves nothing";
}

TEST_F(CliLinuxHome, CleaningThePythonCachesMovesTheirFoldersToTheTrashAndLogsIt) {
  auto run = cliAnHourAhead({"--grant", homeFolder(), "clean", "--cache", "pythoncache", "--yes"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // One item for each folder in the row: the two inside pypoetry move separately, and their parent
  // stays.
  EXPECT_NE(run.out.find("\nMoved 4 items ("), std::string::npos) << run.out;
  std::set<std::string> logged;
  // Up to ten records are read and filtered by action, so other kinds of record do not disturb the
  // check.
  for (const auto& record : jsonOf(cli({"--json", "log", "-n", "10"}))["records"].toArray())
    if (text(record.toObject()["action"]) == "TRASHED") logged.insert(text(record.toObject()["path"]));
  for (const auto& folder : kLinuxRows.at("pythoncache")) {
    EXPECT_FALSE(existence(home(folder)).exists) << folder;
    // The trash keeps only the last part of each path. The four names pip, uv, cache and artifacts
    // differ, so none has to be renamed.
    EXPECT_TRUE(existence(trashFolder() + "/files/" + std::string(lastComponent(folder))).exists) << folder;
    EXPECT_TRUE(logged.contains(home(folder))) << folder;
  }
  EXPECT_TRUE(existence(home(".cache/pypoetry")).exists) << "only the cache folders inside Poetry's move";
  EXPECT_TRUE(existence(home(".cache/fontconfig/index")).exists);
  EXPECT_TRUE(existence(home("go/pkg/mod")).exists);
}

TEST(CliLinuxProjects, ScanFindsARustTargetWithItsSizeAndCleanMovesIt) {
  test::FixtureTree tree{"Projects"};
  tree.file("tool/Cargo.toml", "[package]\n");
  tree.file("tool/src/main.rs", "fn main() {}\n");
  // This folder carries a cache tag as well, yet below it must be reported as Rust build output,
  // not as a tagged cache.
  tree.file("tool/target/CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc55\n");
  tree.file("tool/target/debug/tool", std::string(2'000'000, 'r'));
  // The tag is written without a final newline here and must still be recognised.
  tree.file("notes/.cache-of-mine/CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc55");
  tree.file("notes/.cache-of-mine/blob", std::string(1'500'000, 'b'));
  tree.file("tiny/CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc55");
  const std::string target = tree.path("tool/target");

  auto json = jsonOf(cliAnHourAhead({"--grant", tree.root(), "--json", "scan", tree.root()}));
  std::map<std::string, QJsonObject> found;
  // Keyed by path, so the checks do not depend on the order of the findings.
  for (const auto& finding : json["findings"].toArray()) found[text(finding.toObject()["path"])] = finding.toObject();
  ASSERT_EQ(found.size(), 2u) << "the tiny tagged folder is below a megabyte";
  ASSERT_TRUE(found.contains(target));
  EXPECT_EQ(text(found[target]["kind"]), "Rust build output");
  EXPECT_EQ(text(found[target]["verdict"]), "safe");
  EXPECT_TRUE(found[target]["selectable"].toBool());
  // A lower bound, because the folder also holds the tag file besides the 2,000,000-byte program.
  EXPECT_GE(found[target]["size"].toInteger(), 2'000'000);
  EXPECT_EQ(text(found[tree.path("notes/.cache-of-mine")]["kind"]), "Tagged cache");

  auto run = cliAnHourAhead({"--grant", tree.root(), "clean", "--build", tree.root(), "--kind", "Rust build output", "--yes"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\nMoved 1 item ("), std::string::npos) << run.out;
  EXPECT_FALSE(existence(target).exists);
  // The folder arrives in the trash under its own name, with its contents still in place beneath
  // it.
  EXPECT_TRUE(existence(trashFolder() + "/files/target/debug/tool").exists);
  EXPECT_TRUE(existence(tree.path("tool/Cargo.toml")).exists);
  EXPECT_TRUE(existence(tree.path("notes/.cache-of-mine/blob")).exists) << "only the kind asked for moves";
}

}  // namespace
}  // namespace orvane
