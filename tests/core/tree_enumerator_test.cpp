/*
 * Checks the walk over a folder tree: which entries reach the visitor and at what level, how its
 * answer steers the walk, when metadata is read and where failures go. The visitor answers each
 * entry with proceed, skipDescendants or stop. A folder that cannot be read goes to the error
 * handler, whereas an entry whose metadata cannot be read still goes to the visitor, carrying its
 * error. Some tests gather a walk through a helper, and others call enumerateTree directly to look
 * at its result or at single entries.
 */
#include "core/tree_enumerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

// Levels and types are keyed by the path below the root, such as "sub/b.txt"; errors holds the
// paths as the walk reports them.
struct Seen {
  std::map<std::string, int> levels;
  std::map<std::string, EntryType> types;
  std::vector<std::string> errors;
};

Seen enumerate(const FixtureTree& tree, EnumerationOptions options = {},
               std::function<Visit(const EnumeratedEntry&)> decide = nullptr) {
  Seen seen;
  enumerateTree(
      tree.root(), options,
      [&](const EnumeratedEntry& entry) {
        // Drops the root and the slash after it. This counts on the root itself not being visited,
        // since substr would throw for a start past the end of the string.
        std::string relative = entry.path.substr(tree.root().size() + 1);
        seen.levels[relative] = entry.level;
        seen.types[relative] = entry.type;
        if (options.prefetchStat) {
          EXPECT_NE(entry.stat, nullptr);
        }
        return decide ? decide(entry) : Visit::proceed;
      },
      [&](const std::string& path, const FsError&) {
        seen.errors.push_back(path);
        return true;
      });
  return seen;
}

class TreeEnumerator : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.file("a.txt");
    tree.file("sub/b.txt");
    tree.file("sub/deeper/c.txt");
    tree.file("App.app/Contents/Info.plist");
    // Points back at the root of the tree, so a walk that followed links would enter the same
    // folders again.
    tree.link("sub/link", "..");
  }
  FixtureTree tree{"enumerate"};
};

TEST_F(TreeEnumerator, VisitsEveryDescendantWithItsLevelAndNeverFollowsLinks) {
  Seen seen = enumerate(tree);
  std::map<std::string, int> expected{{"a.txt", 1},           {"sub", 1},           {"sub/b.txt", 2},
                                      {"sub/deeper", 2},      {"sub/deeper/c.txt", 3}, {"sub/link", 2},
                                      {"App.app", 1},         {"App.app/Contents", 2}, {"App.app/Contents/Info.plist", 3}};
  EXPECT_EQ(seen.levels, expected);
  EXPECT_EQ(seen.types["sub/link"], EntryType::symlink);
  EXPECT_TRUE(seen.errors.empty());
}

TEST_F(TreeEnumerator, SkipsDescendantsAndPackageContentsWhenAsked) {
  Seen seen = enumerate(tree, {.prefetchStat = true, .skipPackageContents = true}, [](const EnumeratedEntry& entry) {
    return entry.name == "sub" ? Visit::skipDescendants : Visit::proceed;
  });
  // Skipping hides what is below "sub" and "App.app", but both folders are still visited
  // themselves.
  EXPECT_EQ(seen.levels.size(), 3u);  // a.txt, sub, App.app
  EXPECT_TRUE(seen.levels.contains("App.app"));
  EXPECT_FALSE(seen.levels.contains("App.app/Contents"));
}

TEST_F(TreeEnumerator, ReadsMetadataInTheFoldersChosenOnceTheirListingIsRead) {
  std::vector<std::pair<std::string, int>> asked;
  std::set<std::string> stated;
  const auto relative = [this](const std::string& path) {
    // The root is handed to prefetchStatIn as a folder, so it needs its own case here: cutting one
    // character past its end would throw.
    return path == tree.root() ? std::string() : path.substr(tree.root().size() + 1);
  };
  const EnumerationOptions options{
      .prefetchStatIn = [&](const std::string& folder, int level, const std::vector<DirEntry>& entries) {
        EXPECT_FALSE(entries.empty()) << folder;
        // The level is that of the folder's entries, not of the folder, so the root is asked about
        // with 1 and "sub" with 2.
        asked.emplace_back(relative(folder), level);
        return relative(folder) == "sub";
      }};
  enumerateTree(
      tree.root(), options,
      [&](const EnumeratedEntry& entry) {
        if (entry.stat) stated.insert(relative(entry.path));
        return Visit::proceed;
      },
      [](const std::string&, const FsError&) { return true; });
  // The choice covers one folder's direct entries: "sub/deeper" has metadata, but
  // "sub/deeper/c.txt" does not, because "sub/deeper" was answered with false.
  EXPECT_EQ(stated, (std::set<std::string>{"sub/b.txt", "sub/deeper", "sub/link"}));
  // Sorted so that the test does not depend on the order in which folders are read.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{
                       {"", 1}, {"App.app", 2}, {"App.app/Contents", 3}, {"sub", 2}, {"sub/deeper", 3}}));
}

TEST_F(TreeEnumerator, StopsWhenTheVisitorSaysSo) {
  int visits = 0;
  bool finished = enumerateTree(
      tree.root(), {}, [&](const EnumeratedEntry&) { return ++visits == 2 ? Visit::stop : Visit::proceed; },
      [](const std::string&, const FsError&) { return true; });
  EXPECT_FALSE(finished);
  EXPECT_EQ(visits, 2);
}

TEST_F(TreeEnumerator, HandsFailuresToTheErrorHandler) {
  std::vector<std::pair<std::string, int>> errors;
  auto collect = [&](const std::string& path, const FsError& error) {
    errors.emplace_back(path, error.code);
    return false;
  };
  // A root that cannot be read is reported through the handler like any other failure, with its
  // path and ENOENT.
  EXPECT_FALSE(enumerateTree(tree.path("missing"), {}, [](const EnumeratedEntry&) { return Visit::proceed; }, collect));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::make_pair(tree.path("missing"), ENOENT));

}

TEST(TreeEnumeratorVanishing, HandsEntriesRemovedBetweenListingAndReadingToTheVisitorWithTheirError) {
  FixtureTree tree{"vanish"};
  for (int i = 0; i < 10; ++i) tree.file("f" + std::to_string(i));
  std::vector<int> codes;
  int visited = 0, handled = 0;
  bool finished = enumerateTree(
      tree.root(), {.prefetchStat = true},
      [&](const EnumeratedEntry& entry) {
        // The siblings are the listing as it was read, so the count stays 10 even after nine of
        // the files are gone.
        EXPECT_EQ(entry.siblings.size(), 10u);
        // On the first visit the other nine files are removed, after the listing was read but
        // before their metadata is. Were the whole folder's metadata read ahead of the first
        // visit, no entry would carry an error.
        if (++visited == 1)
          for (int i = 0; i < 10; ++i)
            if (entry.name != "f" + std::to_string(i)) ::unlink(tree.path("f" + std::to_string(i)).c_str());
        if (entry.statError) {
          EXPECT_EQ(entry.stat, nullptr);
          codes.push_back(entry.statError->code);
        }
        return Visit::proceed;
      },
      [&](const std::string&, const FsError&) {
        ++handled;
        return true;
      });
  EXPECT_TRUE(finished);
  EXPECT_EQ(visited, 10);
  EXPECT_EQ(handled, 0);
  // The first file survives, which leaves nine ENOENT errors, all seen by the visitor and none by
  // the handler.
  EXPECT_EQ(codes, std::vector<int>(9, ENOENT));
}

}  // namespace
}  // namespace orvane
