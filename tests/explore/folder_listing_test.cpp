/*
 * Checks how a folder is read into entries, which names and kinds are left out, and which message
 * is given when the folder cannot be listed. The listing tests use temporary trees, one inside the
 * grants and one outside. A table then drives makeEntry directly, which covers cases that are hard
 * to set up on disk, such as an entry of unknown type. The last test turns chosen paths into
 * manual cleanup requests.
 */
#include "explore/folder_listing.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/review_fixture.h"

namespace orvane {
namespace {

std::vector<std::string> urls(const std::vector<Entry>& entries) {
  std::vector<std::string> list;
  for (const auto& entry : entries) list.push_back(entry.url);
  // Sorted because the order of a folder's entries on disk is not fixed.
  std::sort(list.begin(), list.end());
  return list;
}

TEST(FolderListing, ListsHiddenEntriesButNeitherLinksNorFinderFiles) {
  test::GrantedTree granted;
  auto& tree = granted.tree;
  tree.file(".DS_Store");
  tree.file("._notes.txt");
  tree.link("shortcut", "file.txt");
  tree.link("dangling", "nowhere");
  tree.file("file.txt", "x");
  tree.folder(".git");
  tree.folder("Tool.app/Contents");

  FolderListing listing = listFolderEntries(tree.root());
  EXPECT_TRUE(listing.listed);
  EXPECT_EQ(listing.issue, std::nullopt);
  EXPECT_EQ(urls(listing.entries), (std::vector<std::string>{tree.path(".git"), tree.path("Tool.app"),
                                                             tree.path("file.txt")}));
  for (const auto& entry : listing.entries) {
    // Listing measures no sizes; -1 stands for a size that is not known yet.
    EXPECT_EQ(entry.size, -1);
    // "Tool.app" is a folder and a package at once, so being a package does not clear isDir.
    EXPECT_EQ(entry.isDir, entry.url != tree.path("file.txt")) << entry.url;
    EXPECT_EQ(entry.isPackage, entry.url == tree.path("Tool.app")) << entry.url;
    EXPECT_FALSE(entry.info.what.empty()) << entry.url;
  }
}

TEST(FolderListing, AnUngrantedOrUnreadableFolderGivesItsIssueAndNoEntries) {
  test::GrantedTree granted;
  granted.tree.file("file.txt");
  // Created without a grant, so the refusal comes from the missing grant and not from a missing
  // folder.
  test::FixtureTree outside("outside", test::testRoot());
  outside.file("secret.txt");

  FolderListing ungranted = listFolderEntries(outside.root());
  EXPECT_FALSE(ungranted.listed);
  EXPECT_TRUE(ungranted.entries.empty());
  EXPECT_EQ(ungranted.issue, "Folder access was removed. Choose an accessible folder.");

  // "gone" lies inside the granted tree, so it gets past the grant check and the failure comes
  // from reading it. The same holds for "file.txt" below, which fails with ENOTDIR.
  FolderListing missing = listFolderEntries(granted.tree.path("gone"));
  EXPECT_FALSE(missing.listed);
  EXPECT_TRUE(missing.entries.empty());
  EXPECT_EQ(missing.issue, "Could not read this folder: " + FsError::fromErrno(ENOENT).description);

  FolderListing notAFolder = listFolderEntries(granted.tree.path("file.txt"));
  EXPECT_TRUE(notAFolder.entries.empty());
  EXPECT_EQ(notAFolder.issue, "Could not read this folder: " + FsError::fromErrno(ENOTDIR).description);
}

TEST(FolderListing, MakeEntryFollowsTheNameLinkAndMetadataRules) {
  struct Case {
    const char* url;
    // Empty when the entry's metadata could not be read, so its type is unknown.
    std::optional<EntryType> type;
    bool listed;
    bool isDir;
    bool isPackage;
    bool unreadable;
  };
  // The name is judged before the metadata: "._x" of unknown type is left out without being
  // reported, while "unreadable" is listed as a non-folder and flagged. A package needs both a
  // fitting name and a folder, so the regular file "plain.app" is not one.
  const Case cases[] = {
      {"/d/file", EntryType::regular, true, false, false, false},
      {"/d/folder", EntryType::directory, true, true, false, false},
      {"/d/Photos.photoslibrary", EntryType::directory, true, true, true, false},
      {"/d/plain.app", EntryType::regular, true, false, false, false},
      {"/d/fifo", EntryType::other, true, false, false, false},
      {"/d/link", EntryType::symlink, false, false, false, false},
      {"/d/.DS_Store", EntryType::regular, false, false, false, false},
      {"/d/._x", EntryType::regular, false, false, false, false},
      {"/d/._x", std::nullopt, false, false, false, false},
      {"/d/unreadable", std::nullopt, true, false, false, true},
      {"/d/.hidden", EntryType::directory, true, true, false, false},
  };
  for (const Case& c : cases) {
    MadeEntry made = makeEntry(c.url, c.type);
    EXPECT_EQ(made.entry.has_value(), c.listed) << c.url;
    EXPECT_EQ(made.metadataUnreadable, c.unreadable) << c.url;
    // Rows that are left out have no entry to compare.
    if (!made.entry) continue;
    EXPECT_EQ(made.entry->url, c.url);
    EXPECT_EQ(made.entry->isDir, c.isDir) << c.url;
    EXPECT_EQ(made.entry->isPackage, c.isPackage) << c.url;
    EXPECT_EQ(made.entry->size, -1);
  }
}

TEST(FolderListing, ManualRequestsTakeTheParentAsRoot) {
  // Requests keep the order of the paths, and each takes its own parent as root, so paths from
  // different folders can go in one call.
  auto requests = manualRequests({"/home/u/a/b", "/home/u/c"});
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].url, "/home/u/a/b");
  EXPECT_EQ(requests[0].root, "/home/u/a");
  EXPECT_TRUE(std::holds_alternative<ManualRule>(requests[0].rule));
  EXPECT_EQ(requests[1].root, "/home/u");
}

}  // namespace
}  // namespace orvane
