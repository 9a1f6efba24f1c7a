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

}  // namespace
}  // namespace orvane
