/*
 * Pins down the catalogue of cleanup categories: which exist and in what order, where each one
 * looks, and which files belong to it. Most tests find a target by id and ask TargetCatalogue for
 * its locations, or whether it accepts a child. The last two test isMediaCacheFile directly, with
 * fixture files and a clock set relative to their modification times. Folders measured by one
 * category must be refused by the broader ones, or the same bytes would be offered twice.
 */
#include "quickclean/target_catalogue.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

TEST(TargetCatalogue, HasTheThirteenRowsThenTheLinuxOnesInDisplayOrder) {
  std::vector<std::string> ids;
  for (const auto& target : TargetCatalogue::all()) ids.push_back(target.id);
  // Compared as one list, so an added, removed or moved category fails here. The first thirteen
  // end with aimodels and the eight Linux ones follow.
  EXPECT_EQ(ids, (std::vector<std::string>{"audioPreviews", "thumbnails", "derived", "devsupport", "sims", "simcache",
                                           "appcache", "toolcache", "dotcache", "codexold", "android", "vms",
                                           "aimodels", "pythoncache", "gocache", "jvmcache", "jscache", "browsertest",
                                           "compilercache", "containers", "androidimages"}));
  const Target* tools = TargetCatalogue::find("toolcache");
  // Stops the test here if the id is gone, since the pointer is used on the next lines.
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->title, "Developer tool downloads (npm, Gradle, Cargo\u2026)");
  EXPECT_EQ(tools->kind, CleanKind::whole);
  EXPECT_EQ(TargetCatalogue::find("sims")->detail,
            "Removes every simulator and the test data inside it. Xcode recreates the standard set; add others back in "
            "Window \u25B8 Devices and Simulators. Quit Simulator first.");
  // An unknown id gives a null pointer, not an error, so callers must check unless they know that
  // the id exists.
  EXPECT_EQ(TargetCatalogue::find("nothing"), nullptr);
  EXPECT_TRUE(isOwnerManaged("sims"));
  EXPECT_FALSE(isOwnerManaged("derived"));
  EXPECT_TRUE(isOwnerManaged("containers"));
  EXPECT_TRUE(isOwnerManaged("androidimages"));
  EXPECT_FALSE(isOwnerManaged("pythoncache"));
}

TEST(TargetCatalogue, LinuxRowsAreWholeFoldersAndFollowTheCacheAndDataHomes) {
  // Expected paths are built from cacheHome and dataHome where a tool follows those settings, and
  // from homePath where its folder is fixed below the home folder. The order of the locations
  // matters too.
  const struct {
    const char* id;
    std::vector<std::string> locations;
  } cases[] = {
      {"pythoncache",
       {cacheHome() + "/pip", cacheHome() + "/uv", cacheHome() + "/pypoetry/cache", cacheHome() + "/pypoetry/artifacts"}},
      {"gocache", {cacheHome() + "/go-build", homePath() + "/go/pkg/mod"}},
      {"jvmcache", {homePath() + "/.m2/repository", homePath() + "/.gradle/wrapper/dists"}},
      {"jscache", {cacheHome() + "/yarn", homePath() + "/.yarn/berry/cache", dataHome() + "/pnpm/store"}},
      {"browsertest", {cacheHome() + "/ms-playwright", cacheHome() + "/Cypress"}},
      {"compilercache", {cacheHome() + "/ccache", homePath() + "/.ccache", cacheHome() + "/sccache"}},
      {"containers", {dataHome() + "/containers/storage"}},
      {"androidimages", {homePath() + "/Android/Sdk/system-images"}},
  };
  for (const auto& c : cases) {
    const Target& target = *TargetCatalogue::find(c.id);
    EXPECT_EQ(TargetCatalogue::locations(target), c.locations) << c.id;
    EXPECT_EQ(target.kind, CleanKind::whole) << c.id;
    // A category managed by its owner is marked with caution even though its kind is whole; here
    // that applies to containers and androidimages.
    EXPECT_EQ(target.verdict, isOwnerManaged(c.id) ? Verdict::caution : Verdict::safe) << c.id;
  }
  EXPECT_EQ(TargetCatalogue::locations(*TargetCatalogue::find("vms")).back(),
            dataHome() + "/containers/podman/machine/qemu");
}

TEST(TargetCatalogue, LocationsAreBelowTheHomeFolderInOrder) {
  auto thumbnails = TargetCatalogue::locations(*TargetCatalogue::find("thumbnails"));
  // Four sizes, from normal to xx-large, in each of two cache folders make eight. The folders need
  // not exist to be named; only those for failed thumbnails have to be looked up on disk, which
  // needs a grant.
  ASSERT_EQ(thumbnails.size(), 8u) << "no failed-thumbnail folders without a grant";
  EXPECT_EQ(thumbnails.front(), cacheHome() + "/thumbnails/normal");
  EXPECT_EQ(thumbnails[4], homePath() + "/Library/Caches/thumbnails/normal");
  EXPECT_EQ(thumbnails.back(), homePath() + "/Library/Caches/thumbnails/xx-large");
  EXPECT_EQ(TargetCatalogue::locations(*TargetCatalogue::find("audioPreviews"))[0],
            homePath() + "/Library/Application Support/Adobe/Common/Media Cache Files");
  // This category is the cache folder itself and not something below it, so it meets the folders
  // of the other categories and has to skip them by name.
  EXPECT_EQ(TargetCatalogue::locations(*TargetCatalogue::find("dotcache")), std::vector<std::string>{cacheHome()});
  EXPECT_EQ(TargetCatalogue::locations(*TargetCatalogue::find("aimodels"))[0], cacheHome() + "/huggingface");
}

TEST(TargetCatalogue, FailedThumbnailsAreOneFolderPerApplication) {
  const std::string fail = cacheHome() + "/thumbnails/fail";
  ASSERT_TRUE(createFolders(fail + "/gnome-thumbnail-factory"));
  ASSERT_TRUE(createFolders(fail + "/kde-4"));
  // Neither the plain file nor the link to a folder is an application's folder, so both must be
  // left out.
  ASSERT_TRUE(writeAtomically(fail + "/stray.png", "x"));
  ASSERT_EQ(::symlink("/etc", (fail + "/elsewhere").c_str()), 0);
  GrantedPaths::shared().replace({homeFolder()});
  auto thumbnails = TargetCatalogue::locations(*TargetCatalogue::find("thumbnails"));
  // Taken back before the first check, so that a failure cannot leave the grant in place for other
  // tests.
  GrantedPaths::shared().replace({});
  // The usual eight and the two real folders. They come in name order, after the four sizes of the
  // same cache folder and before the Library ones, which move from index 4 to 6.
  ASSERT_EQ(thumbnails.size(), 10u);
  EXPECT_EQ(thumbnails[3], cacheHome() + "/thumbnails/xx-large");
  EXPECT_EQ(thumbnails[4], fail + "/gnome-thumbnail-factory");
  EXPECT_EQ(thumbnails[5], fail + "/kde-4");
  EXPECT_EQ(thumbnails[6], homePath() + "/Library/Caches/thumbnails/normal");
}

TEST(TargetCatalogue, SkippedNamesAndDSStoreNeverBelong) {
  SettableClock clock;
  const Target& apps = *TargetCatalogue::find("appcache");
  const Target& dot = *TargetCatalogue::find("dotcache");
  const std::string caches = homeFolder() + "/Library/Caches";
  const std::string cache = homeFolder() + "/.cache";
  // Skipped names are compared with exact case: thumbnails is refused, and Thumbnails on the next
  // line is an ordinary folder.
  EXPECT_FALSE(TargetCatalogue::accepts(apps, caches + "/thumbnails", caches, clock));
  EXPECT_TRUE(TargetCatalogue::accepts(apps, caches + "/Thumbnails", caches, clock));
  EXPECT_TRUE(TargetCatalogue::accepts(apps, caches + "/com.example.app", caches, clock));
  EXPECT_FALSE(TargetCatalogue::accepts(apps, caches + "/.DS_Store", caches, clock));
  // This folder is measured by aimodels, and the next one by thumbnails.
  EXPECT_FALSE(TargetCatalogue::accepts(dot, cache + "/huggingface", cache, clock));
  EXPECT_FALSE(TargetCatalogue::accepts(dot, cache + "/thumbnails", cache, clock));
  // Each of these names is the first part of a location listed for one of the Linux categories
  // above. When such a category gains a folder in the cache home, its name has to be skipped here
  // as well.
  for (const char* measuredElsewhere :
       {"pip", "uv", "pypoetry", "go-build", "yarn", "ms-playwright", "Cypress", "ccache", "sccache"})
    EXPECT_FALSE(TargetCatalogue::accepts(dot, cache + "/" + measuredElsewhere, cache, clock)) << measuredElsewhere;
  EXPECT_TRUE(TargetCatalogue::accepts(dot, cache + "/fontconfig", cache, clock));
  // Only Cypress with a capital is skipped, so this one is accepted.
  EXPECT_TRUE(TargetCatalogue::accepts(dot, cache + "/cypress", cache, clock));
}

TEST(MediaCacheFile, ThumbnailNamesAndAge) {
  FixtureTree tree{"thumbs"};
  const std::string hex = "0123456789abcdef0123456789abcdef";
  // A thumbnail's name must be exactly 32 lower-case hex digits and then .png. The failing rows
  // each break one part of that: the case of the ending or of a digit, 31 digits, 33 digits, and
  // another ending.
  const struct {
    std::string name;
    bool passes;
  } cases[] = {
      {hex + ".png", true},
      {hex + ".PNG", false},
      {"0123456789abcdef0123456789abcdeF.png", false},
      {hex.substr(1) + ".png", false},
      {hex + "0.png", false},
      {hex + ".jpg", false},
  };
  SettableClock clock;
  for (const auto& c : cases) {
    std::string file = tree.file(c.name, "png");
    // Set anew for each file, so that age is never the reason for a refusal in this loop.
    clock.setNow(test::modificationTime(file) + std::chrono::minutes(16));
    EXPECT_EQ(isMediaCacheFile(file, tree.root(), MediaCache::thumbnails, clock), c.passes) << c.name;
  }
  std::string recent = tree.path(hex + ".png");
  // The first name of the table, which passed at 16 minutes, fails at 14. The limit therefore lies
  // between the two, and a file still being written is left alone.
  clock.setNow(test::modificationTime(recent) + std::chrono::minutes(14));
  EXPECT_FALSE(isMediaCacheFile(recent, tree.root(), MediaCache::thumbnails, clock));
}

TEST(MediaCacheFile, AdobeFilesMustBeRegularDirectChildrenOfARealFolder) {
  FixtureTree tree{"adobe"};
  std::string pek = tree.file("Media/a.pek");
  tree.file("Media/b.CFA");
  tree.file("Media/c.wav");
  tree.file("Media/sub/d.cfa");
  tree.folder("Media/e.cfa");
  // Its target would pass by itself, so the refusal of this row comes from the link and not from
  // the name or the content.
  tree.link("Media/f.cfa", "b.CFA");
  // A second way to the same folder. The file in it is a regular one, but the folder given is a
  // link, and that alone is enough to refuse it.
  tree.link("Linked", "Media");
  // An hour after the first file was written, so the files made just after it are old enough too
  // and the refusals below have other causes.
  SettableClock clock(test::modificationTime(pek) + std::chrono::hours(1));
  const std::string media = tree.path("Media");
  // Accepted are a.pek and b.CFA, so the case of the ending does not matter here, unlike for
  // thumbnails. The others fail for their ending, for lying one folder deeper, for being a folder
  // or a link, for a linked parent, or for not existing.
  const struct {
    std::string file;
    std::string folder;
    bool passes;
  } cases[] = {
      {media + "/a.pek", media, true},
      {media + "/b.CFA", media, true},
      {media + "/c.wav", media, false},
      {media + "/sub/d.cfa", media, false},
      {media + "/e.cfa", media, false},
      {media + "/f.cfa", media, false},
      {tree.path("Linked/a.pek"), tree.path("Linked"), false},
      {media + "/missing.cfa", media, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isMediaCacheFile(c.file, c.folder, MediaCache::adobeAudio, clock), c.passes) << c.file;
}

}  // namespace
}  // namespace orvane
