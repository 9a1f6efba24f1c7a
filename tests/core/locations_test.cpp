/*
 * Checks that the home, data and trash locations follow HOME and XDG_DATA_HOME. Both variables
 * must be set before the test runs, because a std::string cannot be built from a null getenv
 * result.
 */
#include "core/locations.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

TEST(Locations, FollowTheTemporaryHomeAndDataFolders) {
  EXPECT_EQ(homeFolder(), std::getenv("HOME"));
  EXPECT_EQ(homePath(), resolved(std::getenv("HOME")));
  EXPECT_EQ(dataHome(), std::getenv("XDG_DATA_HOME"));
  EXPECT_EQ(trashFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/Trash");
  EXPECT_EQ(processHome(), std::string(std::getenv("XDG_DATA_HOME")) + "/orvane");
  EXPECT_TRUE(existence(processHome()).isDirectory);
  EXPECT_FALSE(ownBundlePath().empty());
  EXPECT_FALSE(userName().empty());
}

}  // namespace
}  // namespace orvane
