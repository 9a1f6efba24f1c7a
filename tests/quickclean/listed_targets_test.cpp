/*
 * Checks which catalogue categories are shown and which are left out because their folders lie
 * wholly under Library and none of them exists. The tests change what stands in Library and what
 * GrantedPaths allows, then compare the ids that isListedHere turns down with a fixed set. The
 * last test checks that listedTargets applies the same choice while keeping the catalogue's order.
 */
#include "quickclean/listed_targets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "quickclean/target_catalogue.h"

namespace orvane {
namespace {

// The categories that may be hidden. Each test starts from this set, so a catalogue change that
// adds or removes a Library-only category must be repeated here.
const std::set<std::string> kLibraryOnly{"audioPreviews", "derived", "devsupport", "sims", "simcache", "appcache"};

std::set<std::string> unlisted() {
  std::set<std::string> ids;
  for (const Target& target : TargetCatalogue::all())
    if (!isListedHere(target)) ids.insert(target.id);
  return ids;
}

class ListedTargets : public ::testing::Test {
 protected:
  void TearDown() override {
    // Grants and the Library folder outlive a test unless removed, and a leftover folder would
    // make a category appear in the next one.
    GrantedPaths::shared().replace({});
    std::filesystem::remove_all(library);
  }
  const std::string library = appendComponent(homeFolder(), "Library");
};

TEST_F(ListedTargets, OnlyCategoriesWhollyUnderLibraryCanBeLeftOut) {
  std::set<std::string> libraryOnly;
  for (const Target& target : TargetCatalogue::all())
    if (isLibraryOnly(target)) libraryOnly.insert(target.id);
  EXPECT_EQ(libraryOnly, kLibraryOnly) << "thumbnails and vms also look outside Library";
}

TEST_F(ListedTargets, ALibraryCategoryIsListedOnceOneOfItsFoldersExistsInAGrantedFolder) {
  EXPECT_EQ(unlisted(), kLibraryOnly) << "nothing granted: nothing can be known to exist";
  GrantedPaths::shared().replace({homeFolder()});
  EXPECT_EQ(unlisted(), kLibraryOnly) << "a fresh Linux home";

  ASSERT_TRUE(createFolders(library + "/Developer/Xcode/tvOS DeviceSupport"));  // the third of four folders
  ASSERT_TRUE(writeAtomically(library + "/Caches", "a file where the folder should be"));
  ASSERT_TRUE(createFolders(library + "/elsewhere"));
  // The link's target is relative to Library/Developer/Xcode, so two steps up lead to
  // Library/elsewhere, which exists.
  ASSERT_EQ(::symlink("../../elsewhere", (library + "/Developer/Xcode/DerivedData").c_str()), 0);
  std::set<std::string> expected = kLibraryOnly;
  for (const char* shown : {"devsupport", "appcache", "derived"}) expected.erase(shown);
  EXPECT_EQ(unlisted(), expected) << "whatever stands there, even a link, is shown with its problem";

  // The three folders still exist, but none is within the new grant, so their categories disappear
  // again.
  GrantedPaths::shared().replace({homeFolder() + "/Projects"});
  EXPECT_EQ(unlisted(), kLibraryOnly) << "folders outside the grants are not looked at";
}

TEST_F(ListedTargets, AllListsEveryCategoryInCatalogueOrder) {
  GrantedPaths::shared().replace({homeFolder()});
  std::vector<std::string> all, listed;
  // The argument true asks for every category; false leaves out those with nothing to show, here
  // all of the Library-only ones.
  for (const Target& target : listedTargets(true)) all.push_back(target.id);
  for (const Target& target : listedTargets(false)) listed.push_back(target.id);
  std::vector<std::string> catalogue;
  for (const Target& target : TargetCatalogue::all()) catalogue.push_back(target.id);
  EXPECT_EQ(all, catalogue);
  std::vector<std::string> expected;
  for (const auto& id : catalogue)
    if (!kLibraryOnly.contains(id)) expected.push_back(id);
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace orvane
