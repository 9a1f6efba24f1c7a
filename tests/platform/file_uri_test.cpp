#include "platform/file_uri.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FileUri, PercentEncodesEverythingButUnreservedCharactersAndSlashes) {
  EXPECT_EQ(percentEncodedPath("/home/a/My File+1.txt"), "/home/a/My%20File%2B1.txt");
  EXPECT_EQ(percentEncodedPath("/x/caf\u00E9/bad\xFF\n"), "/x/caf%C3%A9/bad%FF%0A");
  EXPECT_EQ(percentEncodedPath("a-b_c.d~e"), "a-b_c.d~e");
  EXPECT_EQ(fileUri("/tmp/it's"), "file:///tmp/it%27s");
}

}  // namespace
}  // namespace orvane
