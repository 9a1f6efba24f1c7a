/*
 * Checks the lists of ignored findings and ignored categories that IgnoredItems keeps in a
 * settings store. add and remove report whether the list changed, stayed as it was or could not be
 * saved. The in-memory settings let the tests look at the stored maps, count writes and refuse
 * them.
 */
#include "services/ignored_items.h"

#include <gtest/gtest.h>

#include "support/fake_services.h"

namespace orvane {
namespace {

TEST(IgnoredItems, KeepsPathsByTheirBytesAndCategoriesApart) {
  test::MemorySettings settings;
  IgnoredItems ignored(settings);
  const std::string odd = std::string("/home/a/caf") + '\xE9' + "/node_modules";  // not UTF-8
  EXPECT_EQ(ignored.add(IgnoredKind::finding, {"/home/a/app/target", odd}), IgnoreChange::changed);
  EXPECT_EQ(ignored.add(IgnoredKind::category, {"npm"}), IgnoreChange::changed);
  EXPECT_EQ(ignored.list(IgnoredKind::finding), (std::vector<std::string>{"/home/a/app/target", odd}));
  EXPECT_EQ(ignored.list(IgnoredKind::category), std::vector<std::string>{"npm"});
  // The path is stored under its raw bytes. Converted to text, the lone \xE9 could be replaced,
  // and the path would no longer match the folder on disk.
  EXPECT_TRUE(settings.maps.at(IgnoredItems::kFindingsKey).contains(odd));

  EXPECT_EQ(ignored.remove(IgnoredKind::finding, {odd}), IgnoreChange::changed);
  EXPECT_EQ(ignored.list(IgnoredKind::finding), std::vector<std::string>{"/home/a/app/target"});
  EXPECT_EQ(ignored.list(IgnoredKind::category), std::vector<std::string>{"npm"});
}

TEST(IgnoredItems, AnUnchangedListIsNeverWrittenAndAFailedWriteChangesNothing) {
  test::MemorySettings settings;
  IgnoredItems ignored(settings);
  ASSERT_EQ(ignored.add(IgnoredKind::finding, {"/p/target"}), IgnoreChange::changed);
  // The count is taken after the first write, so the three calls that change nothing must leave it
  // exactly here.
  const int writes = settings.writes;
  EXPECT_EQ(ignored.add(IgnoredKind::finding, {"/p/target"}), IgnoreChange::unchanged);
  EXPECT_EQ(ignored.remove(IgnoredKind::finding, {"/q/target"}), IgnoreChange::unchanged);
  EXPECT_EQ(ignored.remove(IgnoredKind::category, {"npm"}), IgnoreChange::unchanged);
  EXPECT_EQ(settings.writes, writes);

  settings.writable = false;
  EXPECT_EQ(ignored.add(IgnoredKind::finding, {"/r/target"}), IgnoreChange::notSaved);
  // After a refused write the list still shows what is stored, without the new path.
  EXPECT_EQ(ignored.list(IgnoredKind::finding), std::vector<std::string>{"/p/target"});
}

}  // namespace
}  // namespace orvane
