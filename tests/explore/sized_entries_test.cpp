#include "explore/sized_entries.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

std::vector<std::string> order(const SizedEntries& sized) {
  std::vector<std::string> urls;
  for (const auto& entry : sized.entries()) urls.push_back(entry.url + "=" + std::to_string(entry.size));
  return urls;
}

// Sizes keep finding their own entries however often the list was re-sorted in between.
TEST(SizedEntries, SizesReachTheirEntriesAcrossReSorts) {
  std::vector<Entry> listing;
  for (const char* url : {"/f/a", "/f/b", "/f/c", "/f/d"}) listing.push_back(Entry{url, false, false, -1, {}});
  SizedEntries sized(std::move(listing));
  EXPECT_FALSE(sized.setSize("/f/unknown", 5));

  const struct {
    const char* url;
    std::int64_t size;
    std::vector<std::string> sorted;
  } steps[] = {
      {"/f/c", 10, {"/f/c=10", "/f/a=-1", "/f/b=-1", "/f/d=-1"}},
      {"/f/a", 30, {"/f/a=30", "/f/c=10", "/f/b=-1", "/f/d=-1"}},
      {"/f/d", 10, {"/f/a=30", "/f/c=10", "/f/d=10", "/f/b=-1"}},
      {"/f/c", 50, {"/f/c=50", "/f/a=30", "/f/d=10", "/f/b=-1"}},
      {"/f/b", 0, {"/f/c=50", "/f/a=30", "/f/d=10", "/f/b=0"}},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(sized.setSize(step.url, step.size));
    sized.sortLargestFirst();
    EXPECT_EQ(order(sized), step.sorted) << step.url;
  }
}

// The order worked out on another thread from a copy of the sizes, applied later: what the
// window does with a big folder.
TEST(SizedEntries, AnOrderWorkedOutFromACopyPutsEachEntryWhereItsSizeBelongs) {
  std::vector<Entry> listing;
  for (const char* url : {"/f/a", "/f/b", "/f/c", "/f/d", "/f/e"}) listing.push_back(Entry{url, false, false, -1, {}});
  SizedEntries sized(std::move(listing));
  sized.setSize("/f/b", 5);
  sized.setSize("/f/d", 5);
  sized.setSize("/f/e", 9);
  const EntryOrder worked = largestFirst(sized.sizesByPlace(), sized.order());
  EXPECT_EQ(worked, (EntryOrder{4, 1, 3, 0, 2})) << "equal sizes keep their order, unknown go last";
  sized.setSize("/f/a", 1);  // arrives while the order is worked out: placed by the next one
  const Entry* e = &sized.entries()[*sized.positionOf("/f/e")];
  sized.apply(worked);
  EXPECT_EQ(&sized.entries()[0], e) << "a new order moves no entry: a big folder re-sorts without copying its entries";
  EXPECT_EQ(order(sized), (std::vector<std::string>{"/f/e=9", "/f/b=5", "/f/d=5", "/f/a=1", "/f/c=-1"}));
  EXPECT_EQ(sized.positionOf("/f/d"), 2u);
  EXPECT_EQ(sized.positionOfPlace(0), 3u);
  EXPECT_EQ(sized.positionOf("/f/none"), std::nullopt);

  sized.setSize("/f/d", 20);
  sized.apply(EntryOrder{0, 1});  // not an order of these entries
  EXPECT_EQ(order(sized).front(), "/f/e=9");
  sized.apply(largestFirst(sized.sizesByPlace(), sized.order()));
  EXPECT_EQ(order(sized), (std::vector<std::string>{"/f/d=20", "/f/e=9", "/f/b=5", "/f/a=1", "/f/c=-1"}));
  EXPECT_TRUE(sized.setSize("/f/c", 7)) << "a size still finds its entry after the re-orders";
  EXPECT_EQ(sized.entries()[*sized.positionOf("/f/c")].size, 7);
}

}  // namespace
}  // namespace orvane
