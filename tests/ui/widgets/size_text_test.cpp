/*
 * Checks the size text of a row: no value yet reads as measuring, -1 as incomplete, and zero as a
 * real size.
 */
#include <gtest/gtest.h>

#include "ui/widgets/size_text.h"

namespace orvane {
namespace {

TEST(RowSizeTextTest, UnknownIncompleteAndMeasuredSizes) {
  struct Case {
    std::optional<std::int64_t> size;
    const char* text;
  } cases[] = {{std::nullopt, "Measuring\u2026"}, {0, "Zero KB"}, {-1, "Incomplete"}, {1'500'000, "1.5 MB"}};
  for (const auto& c : cases) EXPECT_EQ(rowSizeText(c.size), c.text);
}

}  // namespace
}  // namespace orvane
