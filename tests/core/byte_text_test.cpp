/*
 * Checks byteText against a table of sizes, from negative values to the largest 64-bit one.
 */
#include "core/byte_text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Units step by 1000, and rounding can carry into the next one: 999'600 is 999.6 KB, which would
// round to 1000 KB and so reads 1 MB.
TEST(ByteText, FollowsTheFileSizeStyle) {
  const struct {
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {-1, "\u2026"},
      {-5'000'000, "\u2026"},
      {0, "Zero KB"},
      {1, "1 byte"},
      {2, "2 bytes"},
      {999, "999 bytes"},
      {1'000, "1 KB"},
      {1'499, "1 KB"},
      {1'500, "2 KB"},
      {999'000, "999 KB"},
      {999'600, "1 MB"},
      {1'500'000, "1.5 MB"},
      {42'300'000, "42.3 MB"},
      {1'000'000'000, "1 GB"},
      {1'234'567'890, "1.23 GB"},
      {250'000'000'000, "250 GB"},
      {2'000'000'000'000, "2 TB"},
      {INT64_MAX, "9.22 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(byteText(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace orvane
