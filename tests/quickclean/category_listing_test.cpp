/*
 * Exercises listCategories, which turns catalogue targets into cleanup requests and blocked
 * entries. Each test builds folders under the home folder, grants access to it through the shared
 * GrantedPaths, and passes target ids to list(), which looks them up and calls the code under test
 * with a clock the test controls. The results show how the kind of target decides what is
 * requested: nothing, a whole location, or the children of a location. The grants are process-wide
 * state, so they are set before each test and emptied after it.
 */
#include "quickclean/category_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "quickclean/target_catalogue.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

class ListCategories : public ::testing::Test {
 protected:
  void SetUp() override { GrantedPaths::shared().replace({homeFolder()}); }
  void TearDown() override {
    GrantedPaths::shared().replace({});
    // Everything the tests write lies under these folders. A new test that writes elsewhere in the
    // home folder must add its folder here, or its files stay for the tests that follow. Removing
    // a folder that does not exist is no error.
    for (const char* folder : {"Library", ".npm", ".gradle", ".cargo", ".bun", ".cocoapods", ".cache"})
      std::filesystem::remove_all(appendComponent(homeFolder(), folder));
  }
  std::string home(const std::string& relative) { return appendComponent(homeFolder(), relative); }
  void write(const std::string& relative, const std::string& content = "") {
    std::filesystem::create_directories(std::filesystem::path(home(relative)).parent_path());
    ASSERT_TRUE(writeAtomically(home(relative), content));
  }
  CleanupInput list(std::vector<std::string> ids) {
    std::vector<Target> targets;
    for (const auto& id : ids) targets.push_back(*TargetCatalogue::find(id));
    return listCategories(targets, clock);
  }

  // An hour ahead of the real time, so a file written by the test already counts as old and
  // settled. Tests about age set the clock themselves.
  SettableClock clock{std::chrono::system_clock::now() + std::chrono::hours(1)};
};

TEST_F(ListCategories, OwnerManagedCategoriesAreBlockedWhole) {
  write("Library/Caches/com.example/x");
  auto input = list({"appcache"});
  EXPECT_TRUE(input.requests.empty());
  ASSERT_EQ(input.blocked.size(), 1u);
  EXPECT_EQ(input.blocked[0].path, "App caches");
  EXPECT_EQ(input.blocked[0].reason, "Use the owning app or Explore to inspect this category. Bulk cleanup is unavailable.");
}

TEST_F(ListCategories, WholeCategoriesRequestEachLocationWithItsParentAsRoot) {
  for (const char* folder : {".npm/_cacache", ".gradle/caches", ".cargo/registry/cache", ".bun/install/cache", ".cocoapods/repos"})
    write(std::string(folder) + "/x");
  auto input = list({"toolcache"});
  ASSERT_EQ(input.requests.size(), 5u);
  // A whole category asks for the location itself, with the folder above it as the root, rather
  // than for what it holds.
  EXPECT_EQ(input.requests[0].url, home(".npm/_cacache"));
  EXPECT_EQ(input.requests[0].root, home(".npm"));
  EXPECT_EQ(std::get<CacheRule>(input.requests[0].rule).targetID, "toolcache");
  EXPECT_TRUE(input.blocked.empty());
}

TEST_F(ListCategories, ContentsCategoriesRequestEachAcceptedChild) {
  write("Library/Developer/Xcode/DerivedData/App-1/Build/x");
  write("Library/Developer/Xcode/DerivedData/App-2/Logs/y");
  write("Library/Developer/Xcode/DerivedData/.DS_Store");
  ::symlink("App-1", home("Library/Developer/Xcode/DerivedData/linked").c_str());
  auto input = list({"derived"});
  // A set, because the order in which children come back is not part of the expectation.
  std::set<std::string> urls;
  for (const auto& request : input.requests) {
    urls.insert(request.url);
    EXPECT_EQ(request.root, home("Library/Developer/Xcode/DerivedData"));
  }
  const std::string derived = home("Library/Developer/Xcode/DerivedData");
  // The link is requested under its own path, not that of App-1 which it points to, and .DS_Store
  // is left out.
  EXPECT_EQ(urls, (std::set<std::string>{derived + "/App-1", derived + "/App-2", derived + "/linked"}));
}

TEST_F(ListCategories, MediaLocationsProposeOnlySettledCacheFiles) {
  write("Library/Application Support/Adobe/Common/Peak Files/old.pek");
  auto input = list({"audioPreviews"});
  ASSERT_EQ(input.requests.size(), 1u);
  // The same file, now only five minutes old by the clock, is no longer proposed.
  clock.setNow(test::modificationTime(home("Library/Application Support/Adobe/Common/Peak Files/old.pek")) +
               std::chrono::minutes(5));
  EXPECT_TRUE(list({"audioPreviews"}).requests.empty());
}

TEST_F(ListCategories, LocationsThatCannotBeListedAreBlockedAndTheRestGoesOn) {
  write("Library/Developer/Xcode/iOS DeviceSupport", "a file");
  write("Library/Developer/Xcode/tvOS DeviceSupport/17.0/x");
  test::FixtureTree elsewhere{"elsewhere"};
  ::symlink(elsewhere.root().c_str(), home("Library/Developer/Xcode/watchOS DeviceSupport").c_str());
  auto input = list({"devsupport"});
  ASSERT_EQ(input.requests.size(), 1u);
  ASSERT_EQ(input.blocked.size(), 2u);
  EXPECT_EQ(input.blocked[0].path, home("Library/Developer/Xcode/iOS DeviceSupport"));
  EXPECT_EQ(input.blocked[0].reason, "Cannot list this category: Not a directory.");
  EXPECT_EQ(input.blocked[1].reason,
            "Cannot list this category: Cache location is redirected through a symbolic link.");

  // With the grant narrowed to one of the four folders, the other three are blocked. That includes
  // the one that does not exist, which was silently passed over above, because without access its
  // absence cannot be known.
  GrantedPaths::shared().replace({home("Library/Developer/Xcode/tvOS DeviceSupport")});
  auto ungranted = list({"devsupport"});
  EXPECT_EQ(ungranted.requests.size(), 1u);
  ASSERT_EQ(ungranted.blocked.size(), 3u);
  EXPECT_EQ(ungranted.blocked[0].reason, "Folder access is required.");
}

}  // namespace
}  // namespace orvane
