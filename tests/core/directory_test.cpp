/*
 * Exercises Directory on a temporary tree with real files, links and a pipe. A folder is opened by
 * path first; entries, statChild, openChild and linkTarget then work by name relative to that open
 * folder. Failures come back as values with an error number and a sentence. Links are refused when
 * opening unless the caller asks to follow the final one.
 */
#include "core/directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

// A map makes the comparison independent of the listing order. It would also hide a name listed
// twice, which the count of 6 entries in the first test catches.
std::map<std::string, EntryType> listed(const Directory& folder) {
  std::map<std::string, EntryType> out;
  for (auto& entry : folder.entries().value()) out[entry.name] = entry.type;
  return out;
}

TEST(Directory, ListsEveryEntryWithItsTypeHiddenOnesIncluded) {
  FixtureTree tree;
  tree.file(".hidden");
  tree.file("plain", "12345");
  tree.folder("sub");
  tree.link("link", "sub");
  tree.fifo("pipe");
  tree.file(std::string("bad\xFF\n-name"));

  auto folder = Directory::open(tree.root());
  ASSERT_TRUE(folder);
  auto entries = listed(folder.value());
  std::map<std::string, EntryType> expected{{".hidden", EntryType::regular}, {"plain", EntryType::regular},
                                            {"sub", EntryType::directory},   {"link", EntryType::symlink},
                                            {"pipe", EntryType::other},      {"bad\xFF\n-name", EntryType::regular}};
  // Some file systems do not report types in listings; then the caller reads them.
  for (auto& [name, type] : entries)
    if (type == EntryType::unknown) type = folder->statChild(name)->type();
  EXPECT_EQ(entries, expected);
  // Listing twice gives the same entries (the descriptor is rewound).
  EXPECT_EQ(folder->entries()->size(), 6u);
  // The size is that of the content "12345", and the link target is the stored text, not a
  // resolved path.
  EXPECT_EQ(folder->statChild("plain")->size, 5);
  EXPECT_EQ(folder->linkTarget("link").value(), "sub");
}

TEST(Directory, NeverFollowsALinkWhenOpeningAChild) {
  FixtureTree tree;
  tree.folder("sub");
  tree.link("link", "sub");
  auto folder = Directory::open(tree.root());
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->openChild("sub"));
  auto throughLink = folder->openChild("link");
  ASSERT_FALSE(throughLink);
  // The link is refused either as a link or as something that is not a directory; which number the
  // system gives can differ, so both pass.
  EXPECT_TRUE(throughLink.error().code == ELOOP || throughLink.error().code == ENOTDIR);
  EXPECT_FALSE(Directory::open(tree.path("link")));
  EXPECT_TRUE(Directory::open(tree.path("link"), Directory::FinalLink::follow));
}

TEST(Directory, ReportsFailuresWithTheErrorNumberAndASentence) {
  FixtureTree tree;
  tree.file("plain");
  auto missing = Directory::open(tree.path("missing"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_EQ(missing.error().description, "No such file or directory.");
  auto file = Directory::open(tree.path("plain"));
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error().code, ENOTDIR);
}

TEST(Directory, AVanishedEntryFailsToStat) {
  FixtureTree tree;
  std::string gone = tree.file("gone");
  auto folder = Directory::open(tree.root());
  // The listing is taken while the file exists and the file is removed afterwards, as when another
  // program deletes an entry between listing and reading it.
  auto entries = folder->entries();
  ASSERT_EQ(entries->size(), 1u);
  ::unlink(gone.c_str());
  auto stat = folder->statChild("gone");
  ASSERT_FALSE(stat);
  EXPECT_EQ(stat.error().code, ENOENT);
}

}  // namespace
}  // namespace orvane
