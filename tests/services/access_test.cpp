/*
 * Exercises Access, which keeps the folders a user has granted as bookmarks in the settings and
 * mirrors them in the process-wide GrantedPaths. The tests add, remove and load grants against
 * in-memory settings and a fake picker, then compare three views: roots(), the stored map and the
 * shared paths. A second Access on the same settings plays a restart, since it knows only what was
 * stored. Folders are real ones in a fixture tree, so renames and deletions happen on disk.
 */
#include "services/access.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "platform/bookmarks.h"
#include "support/fake_services.h"
#include "support/fake_picker.h"
#include "support/fixture_tree.h"
#include "support/qt_application.h"

namespace orvane {
namespace {

using test::FakePicker;

class AccessTest : public ::testing::Test {
 protected:
  AccessTest() { test::coreApplication(); }
  // The shared grants outlive the fixture, so they are emptied here or the next test would start
  // with them.
  ~AccessTest() override { GrantedPaths::shared().replace({}); }
  // Returns a copy, so a map taken before a change keeps its old contents for comparison.
  std::map<std::string, std::string> stored() { return settings.maps["securityScopedBookmarks"]; }

  test::MemorySettings settings;
  FakePicker picker;
  // Members are initialised in the order of declaration, so the settings and the picker must stand
  // above the Access that is given them.
  Access access{settings, picker};
  test::FixtureTree tree{"access"};
};

TEST_F(AccessTest, AddingGrantsOnceAndRootsStaySorted) {
  // Created and added in reverse order, so the sorted roots below cannot come from the order of
  // adding.
  tree.folder("b");
  tree.folder("a/inner");
  EXPECT_TRUE(access.add(tree.path("b")));
  EXPECT_TRUE(access.add(tree.path("a")));
  EXPECT_TRUE(access.add(tree.path("a")));
  // A folder inside a grant counts as success although nothing is stored for it; the outcome
  // alreadyCovered and the covering folder tell the cases apart.
  EXPECT_TRUE(access.add(tree.path("a/inner")));
  EXPECT_EQ(access.roots(), (std::vector<std::string>{tree.path("a"), tree.path("b")}));
  EXPECT_EQ(stored().size(), 2u) << "a folder inside a grant stores nothing, a second add nothing new";
  EXPECT_EQ(GrantedPaths::shared().paths(), access.roots());
  EXPECT_FALSE(access.add(tree.path("missing")));

  const GrantResult covered = access.add(tree.path("a/inner"));
  EXPECT_EQ(covered.outcome, GrantResult::Outcome::alreadyCovered);
  EXPECT_EQ(covered.folder, tree.path("a"));
  EXPECT_EQ(access.add(tree.path("missing")).outcome, GrantResult::Outcome::notAFolder);
}

TEST_F(AccessTest, RemoveSaysWhenNothingIsStoredOrTheSettingsCannotBeWritten) {
  tree.folder("a/inner");
  ASSERT_TRUE(access.add(tree.path("a")));
  // The folder is covered by the grant on "a" but has no entry of its own, and removing it must
  // not touch the wider grant.
  EXPECT_EQ(access.remove(tree.path("a/inner")), RemoveOutcome::notStored);
  EXPECT_EQ(access.remove(tree.path("elsewhere")), RemoveOutcome::notStored);
  EXPECT_EQ(stored().size(), 1u);

  // With the settings read-only, both calls must leave memory as it was. Otherwise the grants in
  // force would differ from those found after a restart.
  settings.writable = false;
  EXPECT_EQ(access.remove(tree.path("a")), RemoveOutcome::notSaved);
  EXPECT_EQ(access.roots(), std::vector<std::string>{tree.path("a")}) << "the grant stays";
  tree.folder("b");
  EXPECT_EQ(access.add(tree.path("b")).outcome, GrantResult::Outcome::notSaved);
  EXPECT_FALSE(GrantedPaths::shared().contains(tree.path("b"))) << "nothing granted that is not stored";
}

TEST_F(AccessTest, AGrantThroughALinkIsStoredAndRemovedByItsRealPath) {
  tree.folder("real");
  tree.link("via", "real");
  // Added by link or real path and removed by either, the grant has to end up under the one key
  // "real". A key taken from the spelling used would leave an entry behind when the two differ.
  for (const auto& [addedAs, removedAs] : {std::pair{"via", "via"}, {"via", "real"}, {"real", "via"}}) {
    const GrantResult added = access.add(tree.path(addedAs));
    ASSERT_EQ(added.outcome, GrantResult::Outcome::granted) << addedAs;
    EXPECT_EQ(added.folder, tree.path("real"));
    EXPECT_EQ(stored().count(tree.path("real")), 1u);
    EXPECT_EQ(access.remove(tree.path(removedAs)), RemoveOutcome::removed) << addedAs << " then " << removedAs;
    EXPECT_TRUE(stored().empty());
    // The first object could still be right in memory, so a fresh one checks that the settings
    // hold nothing either.
    Access restarted{settings, picker};
    restarted.load();
    EXPECT_TRUE(restarted.roots().empty()) << "it does not come back";
    access.load();
  }
}

TEST_F(AccessTest, AGrantOnANameThatIsNotUtf8IsItsOwnAndCanBeRemoved) {
  // The two names differ in a single byte that is not valid UTF-8. A conversion that replaces such
  // bytes would give both the same key, and one grant would overwrite the other.
  const std::string first = tree.folder("caf\xE9");
  const std::string second = tree.folder("caf\xE8");
  ASSERT_TRUE(access.add(first));
  ASSERT_TRUE(access.add(second));
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_EQ(access.remove(first), RemoveOutcome::removed);
  EXPECT_EQ(stored().count(first), 0u);
  EXPECT_EQ(access.roots(), std::vector<std::string>{second});
}

// A file system gives a deleted folder's inode to the next new folder at once; a bookmark must
// not follow it there. The reuse is staged by a bookmark of the old path carrying the new
// folder's device and inode but another birth time.
TEST_F(AccessTest, ADeletedFolderDoesNotResolveToAFolderThatReusedItsInode) {
  const std::string secret = tree.folder("P/secret");
  auto stat = statPath(secret);
  ASSERT_TRUE(stat);
  if (!stat->born) GTEST_SKIP() << "this file system keeps no birth time";
  const std::string identity = std::to_string(stat->device) + "\n" + std::to_string(stat->inode) + "\n";
  const std::string old = tree.path("P/old");
  // The same folder identity but born 100 seconds earlier: a birth time of 5000 seconds becomes
  // 4900, with the nanoseconds unchanged.
  const std::string born = std::to_string(stat->born->seconds - 100) + "." + std::to_string(stat->born->nanos);
  const std::string own = std::to_string(stat->born->seconds) + "." + std::to_string(stat->born->nanos);
  // Format 2 records device, inode, birth time and path; format 1 has no birth time. A format 2
  // bookmark follows its folder to a new path only if the birth time agrees, and a wrong one fails
  // even at the right path. Format 1 cannot tell a reused inode, so it holds only at its recorded
  // path.
  const struct {
    std::string data;
    std::optional<std::string> resolvesTo;
  } cases[] = {
      {"orvane-bookmark-2\n" + identity + born + "\n" + old, std::nullopt},
      {"orvane-bookmark-1\n" + identity + old, std::nullopt},
      {"orvane-bookmark-2\n" + identity + own + "\n" + old, secret},
      {"orvane-bookmark-2\n" + identity + born + "\n" + secret, std::nullopt},
      {"orvane-bookmark-1\n" + identity + secret, secret},
  };
  for (const auto& c : cases) {
    auto bookmark = resolveBookmark(c.data);
    EXPECT_EQ(bookmark ? std::optional(bookmark->path) : std::nullopt, c.resolvesTo) << c.data;
  }

  settings.maps["securityScopedBookmarks"] = {{old, cases[0].data}};
  access.load();
  EXPECT_TRUE(access.roots().empty());
  EXPECT_TRUE(stored().contains(old)) << "kept, to be tried again";
}

TEST_F(AccessTest, LoadRestoresRenamedFoldersAndKeepsDeletedOnes) {
  tree.folder("kept");
  tree.folder("renamed");
  tree.folder("deleted");
  for (auto name : {"kept", "renamed", "deleted"}) ASSERT_TRUE(access.add(tree.path(name)));
  const std::string oldData = stored().at(tree.path("renamed"));
  // A rename keeps the inode and the birth time, so the bookmark still finds the folder, but its
  // recorded path is now out of date.
  std::filesystem::rename(tree.path("renamed"), tree.path("new name"));
  std::filesystem::remove(tree.path("deleted"));

  Access restarted{settings, picker};
  restarted.load();
  EXPECT_EQ(restarted.roots(), (std::vector<std::string>{tree.path("kept"), tree.path("new name")}));
  auto after = stored();
  // Still three entries: the kept folder, the renamed one under its new key and the deleted one,
  // which is stored but not granted.
  EXPECT_EQ(after.size(), 3u);
  EXPECT_TRUE(after.contains(tree.path("new name")));
  EXPECT_FALSE(after.contains(tree.path("renamed")));
  EXPECT_NE(after.at(tree.path("new name")), oldData) << "the stale bookmark is renewed";
  EXPECT_TRUE(after.contains(tree.path("deleted"))) << "kept, to be tried again";
  EXPECT_FALSE(GrantedPaths::shared().contains(tree.path("deleted")));
}

TEST_F(AccessTest, ReloadingUnchangedGrantsNeitherRewritesNorAnnounces) {
  tree.folder("a");
  tree.folder("b");
  ASSERT_TRUE(access.add(tree.path("a")));
  ASSERT_TRUE(access.add(tree.path("b")));
  int changes = 0;
  QObject::connect(&access, &Access::rootsChanged, [&] { ++changes; });
  // Taken after both adds, so only writes caused by loading are counted.
  const int writes = settings.writes;
  access.load();
  access.load();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(settings.writes, writes);
  EXPECT_EQ(GrantedPaths::shared().paths(), access.roots());

  // The counterpart to the quiet reloads: one real change must give exactly one signal and one
  // write.
  std::filesystem::rename(tree.path("b"), tree.path("c"));
  access.load();
  EXPECT_EQ(changes, 1) << "a renamed grant is news";
  EXPECT_EQ(settings.writes, writes + 1);
  EXPECT_EQ(access.roots(), (std::vector<std::string>{tree.path("a"), tree.path("c")}));
}

TEST_F(AccessTest, ValuesThatAreNotBookmarksGiveNoGrants) {
  // First a single entry that cannot be read as a bookmark, then the whole setting marked as
  // damaged. Neither may yield a root.
  settings.maps["securityScopedBookmarks"] = {{"/x", "not bookmark data"}};
  access.load();
  EXPECT_TRUE(access.roots().empty());
  settings.damaged.insert("securityScopedBookmarks");
  access.load();
  EXPECT_TRUE(access.roots().empty());
}

TEST_F(AccessTest, RemoveEndsTheGrant) {
  tree.folder("a");
  ASSERT_TRUE(access.add(tree.path("a")));
  int changes = 0;
  QObject::connect(&access, &Access::rootsChanged, [&] { ++changes; });
  EXPECT_EQ(access.remove(tree.path("a")), RemoveOutcome::removed);
  EXPECT_TRUE(access.roots().empty());
  EXPECT_TRUE(stored().empty());
  // Asks about a path below the folder, since a grant covers its contents and these must lose
  // access too.
  EXPECT_FALSE(GrantedPaths::shared().contains(tree.path("a/x")));
  EXPECT_EQ(changes, 1);
}

TEST_F(AccessTest, ChoosingUsesThePickerWithItsPrompt) {
  tree.folder("picked");
  picker.answer = tree.path("picked");
  EXPECT_EQ(access.choose(tree.root(), Access::kChooseMessage), tree.path("picked"));
  // The picker records folder, message and button text for each request, in that order.
  EXPECT_EQ(std::get<2>(picker.asked[0]), "Allow Access");
  // No answer stands for a cancelled dialog, which must come back as nullopt and not as an empty
  // path.
  picker.answer.reset();
  EXPECT_EQ(access.choose(tree.root(), Access::kChooseMessage), std::nullopt);

  access.requestHome();
  EXPECT_EQ(std::get<0>(picker.asked.back()), homeFolder());
  EXPECT_EQ(std::get<1>(picker.asked.back()),
            "Orvane needs access to your home folder (home) to measure media previews, thumbnails and developer "
            "caches. Click \u201CAllow Access\u201D. Nothing is changed without asking you.");
}

}  // namespace
}  // namespace orvane
