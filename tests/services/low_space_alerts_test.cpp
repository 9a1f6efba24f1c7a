/*
 * Checks when checkLowSpace warns about a nearly full drive and how it avoids repeating itself. It
 * reads the switch and the time of the last alert from the settings, compares with the clock,
 * posts a notification and stores the new time. The fixture holds settings, notification center
 * and clock as fakes that live for one test, so successive checks in a test build on each other.
 */
#include "services/low_space_alerts.h"

#include <gtest/gtest.h>

#include "support/fake_services.h"

namespace orvane {
namespace {

Drive drive(std::string name, std::int64_t free, std::int64_t total, bool isMac = false) {
  return Drive{std::move(name), "/media/" + name, DiskInfo{free, total}, isMac};
}

class LowSpace : public ::testing::Test {
 protected:
  void SetUp() override { settings.writeBool("lowSpaceNotifications", true); }
  std::vector<std::string> check(const std::vector<Drive>& drives) {
    // Only the posted list is cleared, so the titles belong to this call alone; stored alert times
    // carry over to the next one.
    notifications.posted.clear();
    checkLowSpace(drives, settings, notifications, clock);
    std::vector<std::string> titles;
    for (const auto& request : notifications.posted) titles.push_back(request.title);
    return titles;
  }

  test::MemorySettings settings;
  test::FakeNotificationCenter notifications;
  SettableClock clock{WallTime(std::chrono::seconds(1'800'000'000))};
};

TEST_F(LowSpace, AbsoluteAndRatioThresholds) {
  // C has more free space than B, 40 against 30 billion bytes, and yet only C warns: that is 8 %
  // of its size, while B has 15 % left. A total of 0 means the size could not be read and must not
  // pass for a full drive.
  EXPECT_EQ(check({drive("A", 29'900'000'000, 4'000'000'000'000), drive("B", 30'000'000'000, 200'000'000'000),
                   drive("C", 40'000'000'000, 500'000'000'000), drive("Unreadable", 0, 0)}),
            (std::vector<std::string>{"A is almost full", "C is almost full"}));
}

TEST_F(LowSpace, TheHomeDriveIsYourComputerAndKeepsItsTimeUnderThisComputer) {
  check({drive("This Computer", 1'000'000'000, 500'000'000'000, true)});
  ASSERT_EQ(notifications.posted.size(), 1u);
  EXPECT_EQ(notifications.posted[0].title, "Your Computer is almost full");
  EXPECT_EQ(notifications.posted[0].body, "Only 1 GB left. Open Orvane to review storage.");
  EXPECT_EQ(notifications.posted[0].identifier, "lastLowSpaceAlert-This Computer");
  // The key is the same text as the notification's identifier, and the value is the clock's time
  // in seconds.
  EXPECT_EQ(settings.doubles.at("lastLowSpaceAlert-This Computer"), 1'800'000'000.0);
}

TEST_F(LowSpace, AtMostOneAlertPerDriveNameEveryTwelveHours) {
  const auto low = drive("Stick", 1, 100);
  EXPECT_EQ(check({low}).size(), 1u);
  clock.advance(std::chrono::hours(11));
  EXPECT_TRUE(check({low}).empty());
  clock.advance(std::chrono::hours(1));
  EXPECT_TRUE(check({low}).empty()) << "exactly 12 hours is not more than 12 hours";
  clock.advance(std::chrono::seconds(1));
  // The window runs from the last alert. Had the two silent checks stored their time, this one
  // would still be quiet.
  EXPECT_EQ(check({low}).size(), 1u);
  clock.advance(std::chrono::hours(13));
  EXPECT_EQ(check({low, drive("Stick", 2, 100)}).size(), 1u) << "two drives of one name share one window";
}

TEST_F(LowSpace, OffOrRefusedStoresNothing) {
  // Without a stored value the switch counts as off.
  settings.bools.clear();
  EXPECT_TRUE(check({drive("A", 1, 100)}).empty());
  EXPECT_TRUE(settings.doubles.empty());
  settings.writeBool("lowSpaceNotifications", true);
  notifications.refusal = "Notifications are not allowed.";
  // The fake lists the request although it is refused. No time is stored for it, so the next check
  // does not have to wait twelve hours.
  EXPECT_EQ(check({drive("A", 1, 100)}).size(), 1u);
  EXPECT_TRUE(settings.doubles.empty());
  EXPECT_EQ(check({drive("A", 1, 100)}).size(), 1u) << "a refused request is tried again";
}

}  // namespace
}  // namespace orvane
