/*
 * Checks lower-casing of ASCII and accented letters, with invalid bytes carried through, and the
 * comparison of text in any case with a lower-cased name.
 */
#include "core/text_case.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TextCase, LowerCasesAsciiAndUnicodeAndKeepsInvalidBytes) {
  EXPECT_EQ(lowerCased("/Home/DOWNLOADS"), "/home/downloads");
  EXPECT_EQ(lowerCased("/home/J\u00C9R\u00D4ME"), "/home/j\u00E9r\u00F4me");
  // The literal is split after \xFF because "B" would otherwise be read as another hex digit.
  EXPECT_EQ(lowerCased(std::string("A\xFF" "B\xC3", 4)), std::string("a\xFF" "b\xC3", 4));
}

TEST(TextCase, ComparesAgainstALowerCasedName) {
  EXPECT_TRUE(equalsLowerCased(".GIT", ".git"));
  EXPECT_TRUE(equalsLowerCased("Mobile Documents", "mobile documents"));
  EXPECT_FALSE(equalsLowerCased(".gitx", ".git"));
  // KELVIN SIGN lower-cases to an ASCII "k".
  EXPECT_TRUE(equalsLowerCased("\u212Aeychains", "keychains"));
}

}  // namespace
}  // namespace orvane
