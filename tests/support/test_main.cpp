/*
 * Runs the tests under a temporary home that outlasts them.
 */
#include <gtest/gtest.h>

#include "support/temporary_home.h"

int main(int argc, char** argv) {
  orvane::test::TemporaryHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
