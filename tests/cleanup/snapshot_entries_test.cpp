#include "cleanup/snapshot_entries.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace orvane {
namespace {

FileStamp stampOf(std::uint64_t inode) {
  FileStamp stamp;
  stamp.inode = inode;
  return stamp;
}

// Every key with its stamp's inode, in key order, found through the index one by one.
std::map<std::string, std::uint64_t> contentsOf(const SnapshotEntries& entries) {
  std::map<std::string, std::uint64_t> contents;
  for (const auto& [key, stamp] : entries) {
    auto found = entries.find(key);
    EXPECT_NE(found, entries.end()) << key;
    if (found != entries.end()) {
      EXPECT_EQ(&found->second, &stamp) << key;
    }
    contents[key] = stamp.inode;
  }
  return contents;
}

TEST(SnapshotEntries, PartsChangesAndLookupsKeepEveryKeyOnceWithItsLastStamp) {
  using Part = SnapshotEntries::Part;
  const struct {
    const char* name;
    std::function<SnapshotEntries()> make;
    std::map<std::string, std::uint64_t> contents;
  } cases[] = {
      {"nothing", [] { return SnapshotEntries::fromParts({}); }, {}},
      {"empty parts", [] { return SnapshotEntries::fromParts({Part{}, Part{}}); }, {}},
      {"two parts",
       [] {
         return SnapshotEntries::fromParts(
             {Part{{".", stampOf(1)}, {"a", stampOf(2)}}, Part{{"b", stampOf(3)}, {"b/c", stampOf(4)}}});
       },
       {{".", 1}, {"a", 2}, {"b", 3}, {"b/c", 4}}},
      {"a key met again in its part keeps the later stamp",
       [] { return SnapshotEntries::fromParts({Part{{"a", stampOf(1)}, {"b", stampOf(2)}, {"a", stampOf(3)}}}); },
       {{"a", 3}, {"b", 2}}},
      {"a list with a repeated key", [] { return SnapshotEntries{{"a", stampOf(1)}, {"a", stampOf(2)}}; },
       {{"a", 2}}},
      {"an entry added by index is empty",
       [] {
         SnapshotEntries entries{{"a", stampOf(1)}};
         entries["b"];
         entries["a"].inode = 5;
         return entries;
       },
       {{"a", 5}, {"b", 0}}},
      {"erasing the first, the last and a missing key",
       [] {
         SnapshotEntries entries{{"a", stampOf(1)}, {"b", stampOf(2)}, {"c", stampOf(3)}, {"d", stampOf(4)}};
         EXPECT_EQ(entries.erase("a"), 1u);
         EXPECT_EQ(entries.erase("d"), 1u);
         EXPECT_EQ(entries.erase("zz"), 0u);
         return entries;
       },
       {{"b", 2}, {"c", 3}}},
      {"erased and added again",
       [] {
         SnapshotEntries entries{{"a", stampOf(1)}};
         entries.erase("a");
         entries.insert_or_assign("a", stampOf(7));
         return entries;
       },
       {{"a", 7}}},
  };
  for (const auto& c : cases) {
    const SnapshotEntries entries = c.make();
    EXPECT_EQ(contentsOf(entries), c.contents) << c.name;
    EXPECT_EQ(entries.size(), c.contents.size()) << c.name;
    EXPECT_FALSE(entries.contains("missing")) << c.name;
    EXPECT_EQ(entries.count("missing"), 0u) << c.name;
    EXPECT_THROW((void)entries.at("missing"), std::out_of_range) << c.name;
    const SnapshotEntries copy = entries;
    EXPECT_EQ(contentsOf(copy), c.contents) << c.name << ", copied";
  }
}

TEST(SnapshotEntries, ManyEntriesAddedOneByOneAreAllFound) {
  SnapshotEntries entries;
  std::map<std::string, std::uint64_t> expected;
  for (std::uint64_t i = 0; i < 3000; ++i) {
    const std::string key = "d" + std::to_string(i % 37) + "/f" + std::to_string(i);
    entries.insert_or_assign(key, stampOf(i));
    expected[key] = i;
  }
  EXPECT_EQ(contentsOf(entries), expected);
  EXPECT_EQ(entries.at("d0/f2997").inode, 2997u);
}

TEST(SnapshotEntries, EqualWhenTheSameKeysHoldEqualStampsInAnyOrder) {
  const SnapshotEntries entries{{".", stampOf(1)}, {"a", stampOf(2)}, {"b", stampOf(3)}};
  const struct {
    const char* name;
    SnapshotEntries other;
    bool equal;
  } cases[] = {
      {"the same order", {{".", stampOf(1)}, {"a", stampOf(2)}, {"b", stampOf(3)}}, true},
      {"another order", {{"b", stampOf(3)}, {".", stampOf(1)}, {"a", stampOf(2)}}, true},
      {"one stamp differs", {{".", stampOf(1)}, {"a", stampOf(2)}, {"b", stampOf(4)}}, false},
      {"one key differs", {{".", stampOf(1)}, {"a", stampOf(2)}, {"c", stampOf(3)}}, false},
      {"one entry more", {{".", stampOf(1)}, {"a", stampOf(2)}, {"b", stampOf(3)}, {"c", stampOf(3)}}, false},
      {"one entry fewer", {{".", stampOf(1)}, {"a", stampOf(2)}}, false},
      {"none", {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(entries == c.other, c.equal) << c.name;
    EXPECT_EQ(c.other == entries, c.equal) << c.name;
  }
}

}  // namespace
}  // namespace orvane
