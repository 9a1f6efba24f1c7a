#include "cleanup/request_validation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "cleanup/running_app_guard.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "support/fake_running_applications.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

const std::string kValid = "(valid)";
const std::string kOutside = "This item is outside its expected folder or the path was redirected.";
const std::string kMismatch = "The item no longer matches the selected cache category.";

const RunningApplication kXcode{"com.apple.dt.Xcode", "Xcode"};
const RunningApplication kSimulator{"com.apple.iphonesimulator", "Simulator"};
const RunningApplication kPremiere{"com.adobe.Premiere.Pro", "Adobe Premiere Pro"};

class RequestValidation : public ::testing::Test {
 protected:
  void SetUp() override { GrantedPaths::shared().replace({homeFolder()}); }
  void TearDown() override { GrantedPaths::shared().replace({}); }

  std::string check(const CleanupRequest& request, std::vector<RunningApplication> running = {}) {
    apps.apps = std::move(running);
    return validateRequest(request, apps, clock).value_or(kValid);
  }

  test::FakeRunningApplications apps;
  SettableClock clock{std::chrono::system_clock::now() + std::chrono::hours(1)};
};

TEST_F(RequestValidation, PathChecksComeFirstInOrder) {
  FixtureTree tree;
  tree.folder("real/item");
  tree.link("via", "real");
  tree.link("real/linked", "item");
  tree.file("real/.git/config");
  const std::string real = tree.path("real");
  const struct {
    CleanupRequest request;
    std::string answer;
  } cases[] = {
      {{test::testRoot() + "/x", test::testRoot(), ManualRule{}}, "Folder access was removed."},
      {{real, real, ManualRule{}}, kOutside},
      {{real + "/item", tree.path("elsewhere"), ManualRule{}}, kOutside},
      {{tree.path("via/item"), tree.path("via"), ManualRule{}}, kOutside},
      {{real + "/linked", real, ManualRule{}}, kOutside},
      {{real + "/.git/config", real + "/.git", ManualRule{}},
       "It's inside \u201C.git\u201D, which holds keys, passwords or version history."},
      {{real + "/item", real, ManualRule{}}, kValid},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.request), c.answer) << c.request.url;
}

TEST_F(RequestValidation, BuildRequestsNeedTheSameRuleAndNoDevelopmentAppRunning) {
  FixtureTree tree;
  tree.file("app/package.json");
  tree.folder("app/node_modules");
  tree.folder("lib/node_modules");
  const CleanupRequest modules{tree.path("app/node_modules"), tree.root(), BuildRule{"JavaScript libraries"}};
  EXPECT_EQ(check(modules), kValid);
  EXPECT_EQ(check(modules, {kSimulator}),
            "Close Xcode, Android Studio and Simulator before reviewing build files.");
  EXPECT_EQ(check({tree.path("app/node_modules"), tree.root(), BuildRule{"Web build output"}}),
            "The item no longer matches the reviewed build rule.");
  EXPECT_EQ(check({tree.path("lib/node_modules"), tree.root(), BuildRule{"JavaScript libraries"}}),
            "The item no longer matches the reviewed build rule.");
}

TEST_F(RequestValidation, ARequestFromATaggedOrLinuxBuildFolderHoldsOnlyWhileTheSameKindComesBack) {
  const std::string signature = "Signature: 8a477f597d28d172789f06886806bc55";
  FixtureTree tree;
  std::string cargo = tree.file("rust/Cargo.toml");
  tree.file("rust/target/debug/app");
  std::string tag = tree.file("cache/CACHEDIR.TAG", signature);
  const CleanupRequest target{tree.path("rust/target"), tree.path("rust"), BuildRule{"Rust build output"}};
  const CleanupRequest tagged{tree.path("cache"), tree.root(), BuildRule{"Tagged cache"}};
  const std::string changed = "The item no longer matches the reviewed build rule.";
  EXPECT_EQ(check(target), kValid);
  EXPECT_EQ(check(tagged), kValid);
  EXPECT_EQ(check({target.url, target.root, BuildRule{"Maven build output"}}), changed);

  // A tag beside Cargo.toml does not keep a target that lost its project.
  tree.file("rust/target/CACHEDIR.TAG", signature);
  ASSERT_EQ(::unlink(cargo.c_str()), 0);
  EXPECT_EQ(check(target), changed);
  EXPECT_EQ(check({target.url, target.root, BuildRule{"Tagged cache"}}), kValid);

  ASSERT_EQ(::unlink(tag.c_str()), 0);
  tree.link("cache/CACHEDIR.TAG", "../rust/target/CACHEDIR.TAG");
  EXPECT_EQ(check(tagged), changed);
}

TEST_F(RequestValidation, CacheRequestsFollowTheirCategory) {
  const std::string derived = homeFolder() + "/Library/Developer/Xcode/DerivedData";
  FixtureTree derivedData{"App", derived};
  FixtureTree store{"store", derived};
  const std::string adobe = homeFolder() + "/Library/Application Support/Adobe/Common/Peak Files";
  FixtureTree peak{"peak", adobe};
  std::string wave = peak.file("take.cfa");
  const std::string caches = homeFolder() + "/Library/Caches";
  FixtureTree appCaches{"caches", caches};

  const struct {
    CleanupRequest request;
    std::vector<RunningApplication> running;
    std::string answer;
  } cases[] = {
      {{derivedData.root(), derived, CacheRule{"derived"}}, {}, kValid},
      {{derivedData.root(), derived, CacheRule{"derived"}}, {kXcode},
       "Close development apps before reviewing these caches."},
      {{derivedData.root(), derived, CacheRule{"sims"}}, {}, "This category requires management in its owning app."},
      {{derivedData.root(), derived, CacheRule{"nothing"}}, {}, "This category requires management in its owning app."},
      {{appCaches.root(), caches, CacheRule{"appcache"}}, {}, "This category requires management in its owning app."},
      {{derivedData.path("Build"), derivedData.root(), CacheRule{"derived"}}, {}, kMismatch},
      {{derived + "/.DS_Store", derived, CacheRule{"derived"}}, {}, kMismatch},
      {{wave, peak.root(), CacheRule{"audioPreviews"}}, {}, kMismatch},  // not directly in the category folder
      {{wave, peak.root(), CacheRule{"audioPreviews"}}, {kPremiere}, "Close Adobe Premiere Pro before reviewing its cache."},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.request, c.running), c.answer) << c.request.url;

  // A cache file directly in the category folder; Xcode does not guard media caches, and an
  // owning application without a name gives no name to refuse with.
  const std::string direct = adobe + "/direct.cfa";
  ASSERT_TRUE(writeAtomically(direct, "wave"));
  EXPECT_EQ(check({direct, adobe, CacheRule{"audioPreviews"}}, {kXcode}), kValid);
  EXPECT_EQ(check({direct, adobe, CacheRule{"audioPreviews"}}, {{"COM.ADOBE.PREMIERE.PRO", std::nullopt}}), kValid);
}

TEST_F(RequestValidation, ManualRequestsRefuseWhatIsDescribedAsKept) {
  FixtureTree tree;
  tree.file("project/Package.swift");
  tree.file("notes.txt");
  EXPECT_EQ(check({tree.path("project"), tree.root(), ManualRule{}}),
            "This item is classified as personal or protected data. Manage it in your file manager or its owning app.");
  EXPECT_EQ(check({tree.path("notes.txt"), tree.root(), ManualRule{}}), kValid);
  EXPECT_EQ(check({tree.path("missing"), tree.root(), ManualRule{}}), kValid);
}

TEST_F(RequestValidation, ReadsTheRunningApplicationsOnEveryCall) {
  FixtureTree tree;
  tree.file("app/package.json");
  tree.folder("app/node_modules");
  const CleanupRequest modules{tree.path("app/node_modules"), tree.root(), BuildRule{"JavaScript libraries"}};
  EXPECT_EQ(check(modules, {kXcode}), "Close Xcode, Android Studio and Simulator before reviewing build files.");
  EXPECT_EQ(check(modules, {}), kValid);
  EXPECT_EQ(apps.reads, 2);
}

TEST(RunningAppGuard, NamesDevelopmentAppsInOrderAndFindsTheMediaOwner) {
  test::FakeRunningApplications apps;
  apps.apps = {kSimulator, {std::nullopt, "Unknown"}, kXcode, kSimulator, kPremiere};
  EXPECT_EQ(runningDevelopmentApps(apps), (std::vector<std::string>{"Simulator", "Xcode", "Simulator"}));
  EXPECT_EQ(distinctNames(runningDevelopmentApps(apps)), (std::vector<std::string>{"Simulator", "Xcode"}));
  EXPECT_EQ(distinctNames({}), std::vector<std::string>{});
  EXPECT_EQ(runningMediaApp(apps, MediaCache::adobeAudio), "Adobe Premiere Pro");
  EXPECT_EQ(runningMediaApp(apps, MediaCache::thumbnails), std::nullopt);
  apps.apps = {{"com.adobe.ame", std::nullopt}, kPremiere};
  EXPECT_EQ(runningMediaApp(apps, MediaCache::adobeAudio), std::nullopt);
}

}  // namespace
}  // namespace orvane
