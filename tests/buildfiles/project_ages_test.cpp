// Each finding carries when its project was last worked on, read during the scan's own walk:
// build, dependency and version-control folders say nothing of it, and a project the walk did
// not see whole has no age.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "buildfiles/build_location_scanner.h"
#include "buildfiles/project_ages.h"
#include "safety/cache_tag.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

const WallTime kBase = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) - 24h * 400;

// Sets an entry's modification time (not following a link).
void setModified(const std::string& path, WallTime time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

struct Tree {
  const char* name;
  // Entries of the project "app" (a Rust project whose target/ is the finding), each with its
  // age in days before kBase + 400 days; folders end with "/". Set deepest first.
  std::vector<std::pair<std::string, int>> entries;
  std::optional<int> expectedDaysAgo;  // nothing: unknown
  ScanLimits limits = {};
  const char* finding = "app/target";
};

TEST(ProjectAges, TheNewestEntryOutsideBuildAndVersionControlFoldersDatesTheProject) {
  ScanLimits shallow;
  shallow.level = 4;
  const Tree trees[] = {
      {"source newer than the build folder",
       {{"app/target/debug/app", 30}, {"app/target/", 30}, {"app/src/main.rs", 2}, {"app/src/", 20},
        {"app/Cargo.toml", 90}},
       2},
      {"only the build folder new",
       {{"app/target/debug/app", 0}, {"app/target/debug/", 0}, {"app/target/", 0}, {"app/src/main.rs", 50},
        {"app/src/", 50}, {"app/Cargo.toml", 60}},
       50},
      {"version control recently fetched",
       {{"app/target/", 40}, {"app/.git/FETCH_HEAD", 0}, {"app/.git/", 0}, {"app/.hg/", 1}, {"app/src/lib.rs", 70},
        {"app/src/", 70}, {"app/Cargo.toml", 80}},
       70},
      {"a dependency folder beside it new",
       {{"app/target/", 40}, {"app/node_modules/x/index.js", 0}, {"app/node_modules/x/", 0},
        {"app/node_modules/", 0}, {"app/package.json", 45}, {"app/Cargo.toml", 45}},
       45},
      {"a walk limit reached inside the project",
       {{"app/target/", 40}, {"app/src/a/b/c/deep.rs", 1}, {"app/src/a/b/c/", 1}, {"app/src/a/b/", 9},
        {"app/src/a/", 9}, {"app/src/", 9}, {"app/Cargo.toml", 80}},
       std::nullopt, shallow},
      {"a build folder known only by its cache tag",
       {{"app/objects/CACHEDIR.TAG", 30}, {"app/objects/", 30}, {"app/src/main.c", 12}, {"app/src/", 20},
        {"app/Makefile", 90}},
       12, {}, "app/objects"},
      {"a project below folders that are none",
       {{"group/app/target/", 30}, {"group/app/src/lib.rs", 5}, {"group/app/src/", 5}, {"group/app/Cargo.toml", 60},
        {"group/notes.txt", 1}, {"group/", 1}},
       5, {}, "group/app/target"},
  };
  const WallTime now = kBase + 24h * 400;
  for (const Tree& tree : trees) {
    test::GrantedTree granted;
    for (const auto& [path, days] : tree.entries) {
      if (path.ends_with("/")) granted.tree.folder(path);
      else granted.tree.file(path, path.ends_with(kCacheTagName) ? std::string(kCacheTagSignature) : "x");
    }
    for (const auto& [path, days] : tree.entries) setModified(granted.tree.path(path), now - 24h * days);
    ScanOptions options;
    options.limits = tree.limits;
    options.inspectFindings = false;
    const ScanResult result = scanBuildLocation(granted.tree.root(), nullptr, granted.clock, {}, options);
    const std::string target = granted.tree.path(tree.finding);
    ASSERT_TRUE(std::any_of(result.findings.begin(), result.findings.end(),
                            [&](const Finding& finding) { return finding.url == target; }))
        << tree.name;
    const auto age = result.projectModified.find(target);
    if (tree.expectedDaysAgo) {
      ASSERT_NE(age, result.projectModified.end()) << tree.name;
      EXPECT_EQ(age->second, now - 24h * *tree.expectedDaysAgo) << tree.name;
    } else {
      EXPECT_EQ(age, result.projectModified.end()) << tree.name;
    }
  }
}

// The walk's calls, as a scan of "/r" holding "/r/a" (a project with a finding and a
// subfolder) and "/r/b" makes them: a project is dated once the walk has left it, and a walk
// cut short before then leaves it undated.
TEST(ProjectAges, AProjectIsDatedOnlyOnceTheWalkHasLeftItWhole) {
  const WallTime t0 = kBase;
  for (const bool cutShort : {false, true}) {
    std::map<std::string, WallTime> ages;
    ProjectAges walk(ages, "/r");
    walk.reach(1);
    walk.count(t0);
    walk.open("/r/a", 1);
    walk.reach(2);
    walk.awaitProject("/r/a/target");
    walk.reach(2);
    walk.count(t0 + 5s);
    walk.open("/r/a/src", 2);
    walk.reach(3);
    walk.count(t0 + 9s);
    if (cutShort) {
      EXPECT_TRUE(ages.empty());
      continue;
    }
    walk.reach(1);  // "/r/b": "/r/a" is done
    EXPECT_EQ(ages, (std::map<std::string, WallTime>{{"/r/a/target", t0 + 9s}}));
    walk.count(t0 + 20s);
    walk.awaitProject("/r/target");
    walk.finish();
    EXPECT_EQ(ages.at("/r/target"), t0 + 20s);
  }
  // Anything below a project the walk could not see leaves it undated; its parent too.
  std::map<std::string, WallTime> ages;
  ProjectAges walk(ages, "/r");
  walk.reach(1);
  walk.open("/r/a", 1);
  walk.reach(2);
  walk.awaitProject("/r/a/target");
  walk.count(t0);
  walk.cut();
  walk.reach(1);
  walk.awaitProject("/r/target");
  walk.finish();
  EXPECT_TRUE(ages.empty());
}

TEST(ProjectAges, VersionControlFolders) {
  for (const char* name : {".git", ".hg", ".svn", ".bzr", "_darcs", ".jj", ".pijul", "CVS"})
    EXPECT_TRUE(isVersionControlFolder(name)) << name;
  for (const char* name : {"git", ".github", ".gitignore", "src", "cvs"}) EXPECT_FALSE(isVersionControlFolder(name)) << name;
}

}  // namespace
}  // namespace orvane
