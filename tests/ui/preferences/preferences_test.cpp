/*
 * Drives the preferences window with clicks and signals, then checks what reaches the stored
 * settings, the app state and the fixture's notification and workspace objects. The window tests
 * build it with open() over one fixture, so a value stored beforehand is what the new window
 * shows, and a click is followed back into the same settings. Theme choices leave the window
 * through a callback that collects them. The two tests at the end do without this window: one
 * checks how links are built, the other how a theme repaints widgets already on screen.
 */
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "core/locations.h"
#include "services/app_state.h"
#include "services/low_space_alerts.h"
#include "support/ui_fixture.h"
#include "ui/look/palettes.h"
#include "ui/preferences/appearance.h"
#include "ui/preferences/preference_links.h"
#include "ui/preferences/preferences_window.h"
#include "ui/widgets/labels.h"

namespace orvane {
namespace {

using test::drainEvents;

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() { fixture.startModels(); }

  // Builds a window from whatever is stored at this moment. The new window is constructed before
  // the assignment destroys the one held so far, so references and widget pointers from an earlier
  // call dangle afterwards.
  PreferencesWindow& open() {
    window = std::make_unique<PreferencesWindow>(PreferencesServices{
        *fixture.state, fixture.settings, fixture.notifications, fixture.workspace, fixture.clock,
        [this](AppTheme theme) { themes.push_back(theme); }, "https://apps.example.org/orvane?ref=menu",
        "help@example.org", std::nullopt});
    window->show();
    drainEvents();
    return *window;
  }
  // An empty result means nothing is stored, which is not equal to false. A check against false
  // therefore also proves that the value was written.
  std::optional<bool> alerts() const { return fixture.settings.readBool(std::string(kLowSpaceNotificationsKey)); }
  // A hidden notice reads as an empty string. isVisible() is true only when the window itself is
  // shown, which open() takes care of.
  std::string notice() const { return window->notice()->isVisible() ? window->notice()->text().toStdString() : ""; }

  // Declared before the window so that it is destroyed after it, since the window is built on the
  // fixture's state and services.
  test::UiFixture fixture{"preferences"};
  std::unique_ptr<PreferencesWindow> window;
  // Collects across all open() calls of a test, so it also reveals a theme applied merely by
  // opening a window.
  std::vector<AppTheme> themes;
};

constexpr const char* kAllowAlerts = "To allow alerts, turn on notifications for Orvane in your desktop's settings.";

TEST_F(PreferencesTest, TheAlertsSwitchFollowsThePermission) {
  struct Case {
    const char* name;
    bool serviceRunning;
    bool storedBefore;
    bool switchTo;
    bool alertsAfter;
    const char* noticeAfter;
    int requests;
    bool lowDriveAlerted;
  } cases[] = {
      {"on with a notification service", true, false, true, true, "", 1, true},
      {"on without a notification service", false, false, true, false, kAllowAlerts, 1, false},
      {"off never asks", true, true, false, false, "", 0, false},
  };
  // The computer's drive is low, so an alert is due as soon as alerts are on.
  fixture.volumes.capacities[processHome()] = {1'000'000'000, 500'000'000'000, std::nullopt};
  // Takes in the capacity set above. The loop reads drives().front(), so the list must hold a
  // drive by then.
  fixture.refreshDrives();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty refusal lets a request succeed; a text makes it fail, as if no notification service
    // were running.
    fixture.notifications.refusal = c.serviceRunning ? std::nullopt : std::optional<std::string>("No service");
    fixture.notifications.requests = 0;
    fixture.notifications.posted.clear();
    fixture.settings.writeBool(std::string(kLowSpaceNotificationsKey), c.storedBefore);
    // Puts the last alert back to zero, so an alert posted by the first case cannot be the reason
    // why a later case posts none.
    fixture.settings.writeDouble(lastAlertKey(fixture.state->drives().front()), 0);
    PreferencesWindow& preferences = open();
    // Clicks only when the stored value differs from the wanted one. In the second case the box
    // starts off and the click asks once, but the refusal turns it off again, stores false and
    // shows the notice.
    if (preferences.alertsSwitch()->isChecked() != c.switchTo) QTest::mouseClick(preferences.alertsSwitch(), Qt::LeftButton);
    EXPECT_EQ(alerts(), c.alertsAfter);
    EXPECT_EQ(preferences.alertsSwitch()->isChecked(), c.alertsAfter);
    EXPECT_EQ(notice(), c.noticeAfter);
    EXPECT_EQ(fixture.notifications.requests, c.requests);
    EXPECT_EQ(!fixture.notifications.posted.empty(), c.lowDriveAlerted);
  }
}

TEST_F(PreferencesTest, WhileThePromptIsOpenTheSwitchIsDisabledAndTheCheckLeavesTheNoticeAlone) {
  // Keeps the answer back until the test calls heldRequest(), so the state between the click and
  // the answer can be examined.
  fixture.notifications.holdRequests = true;
  fixture.notifications.refusal = "No service";
  PreferencesWindow& preferences = open();
  EXPECT_EQ(notice(), kAllowAlerts) << "the first check finds no service";
  QTest::mouseClick(preferences.alertsSwitch(), Qt::LeftButton);
  EXPECT_TRUE(preferences.requesting());
  EXPECT_FALSE(preferences.alertsSwitch()->isEnabled());
  QTest::mouseClick(preferences.alertsSwitch(), Qt::LeftButton);
  EXPECT_EQ(fixture.notifications.requests, 1) << "a disabled switch asks nothing more";

  // With the refusal gone, a check that did its work would clear the notice. The notice staying
  // proves that the check was skipped while the request is open.
  fixture.notifications.refusal.reset();
  preferences.checkPermission();
  EXPECT_EQ(notice(), kAllowAlerts) << "a check while asking changes nothing";
  // Delivers the answer that was held back. No refusal is set any more, so it ends with alerts on
  // and the notice cleared.
  fixture.notifications.heldRequest();
  EXPECT_FALSE(preferences.requesting());
  EXPECT_TRUE(preferences.alertsSwitch()->isEnabled());
  EXPECT_EQ(alerts(), true);
  EXPECT_EQ(notice(), "");
}

TEST_F(PreferencesTest, BecomingActiveChecksThePermissionAgain) {
  fixture.settings.writeBool(std::string(kLowSpaceNotificationsKey), true);
  PreferencesWindow& preferences = open();
  EXPECT_TRUE(preferences.alertsSwitch()->isChecked());
  EXPECT_EQ(notice(), "");

  fixture.notifications.refusal = "No service";  // the notification service went away
  // Emits the application's own signal by hand, so no real focus change is needed. No events are
  // processed before the checks, so the window has to react during the emit itself.
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(alerts(), false) << "the switch is forced off";
  EXPECT_FALSE(preferences.alertsSwitch()->isChecked());
  EXPECT_EQ(notice(), kAllowAlerts);

  fixture.notifications.refusal.reset();
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(notice(), "") << "coming back with a service clears the notice";
  EXPECT_EQ(alerts(), false) << "but the switch stays off until turned on";
}

TEST_F(PreferencesTest, TheStoredAppearanceIsShownAndAChoiceIsStoredAndApplied) {
  struct Case {
    std::optional<std::string> stored;
    int shown;
  } cases[] = {{std::nullopt, 0}, {"System", 0}, {"Light", 1}, {"Dark", 2}, {"Purple", 0}, {"dark", 0}, {"", 0}};
  for (const auto& c : cases) {
    // The case with nothing stored must stay first, because the later ones leave a value behind in
    // the same settings.
    if (c.stored) fixture.settings.writeString(std::string(kAppearanceKey), *c.stored);
    // The theme's numeric value doubles as the id of its button: 0 for system, 1 for light, 2 for
    // dark. Matching is exact, so "dark" in lower case falls back to 0 just as the unknown
    // "Purple" does.
    EXPECT_EQ(static_cast<int>(themeFromStored(c.stored)), c.shown);
    EXPECT_EQ(open().appearance()->checkedId(), c.shown) << c.stored.value_or("(none)");
  }
  std::vector<std::string> labels;
  for (QAbstractButton* button : window->appearance()->buttons()) labels.push_back(button->text().toStdString());
  EXPECT_EQ(labels, (std::vector<std::string>{"System", "Light", "Dark"}));
  QTest::mouseClick(window->appearance()->button(2), Qt::LeftButton);
  EXPECT_EQ(fixture.settings.readString(std::string(kAppearanceKey)), "Dark");
  // Exactly one entry: the seven windows opened above applied nothing, not even the one that found
  // "Dark" stored. Only the click did.
  EXPECT_EQ(themes, std::vector<AppTheme>{AppTheme::dark});
}

TEST_F(PreferencesTest, TheSystemStorageSwitchIsOffByDefaultAndTurnsTheMeasurementOnAndOff) {
  const std::string key(kMeasureSystemStorageKey);
  // This box belongs to the first window and dies with the next open(), so the later checks go
  // through the window member instead.
  QCheckBox* measure = open().systemStorageSwitch();
  EXPECT_EQ(measure->text(), "Measure system storage");
  EXPECT_FALSE(measure->isChecked());
  EXPECT_FALSE(fixture.settings.readBool(key).has_value()) << "nothing stored until chosen";
  measure->click();
  EXPECT_TRUE(measure->isChecked());
  EXPECT_TRUE(fixture.state->measuresSystemStorage());
  EXPECT_EQ(fixture.settings.readBool(key), true);
  // Shown again as stored, and followed when the state changes elsewhere.
  EXPECT_TRUE(open().systemStorageSwitch()->isChecked());
  // Changes the state directly, not through the box. The open window has to follow, and the state
  // stores the value itself.
  fixture.state->setMeasureSystemStorage(false);
  EXPECT_FALSE(window->systemStorageSwitch()->isChecked());
  EXPECT_EQ(fixture.settings.readBool(key), false);
}

TEST_F(PreferencesTest, LinksGoThroughTheOpenerAndTheStorePageKeepsItsQuery) {
  PreferencesWindow& preferences = open();
  EXPECT_EQ(preferences.privacyLink(), nullptr) << "no policy shipped, no link";
  // The order of clicks fixes the positions checked below: support is 0, rate is 1 and the email
  // is 2. Copying the link adds no entry.
  QTest::mouseClick(preferences.supportLink(), Qt::LeftButton);
  QTest::mouseClick(preferences.rateLink(), Qt::LeftButton);
  QMenu* share = preferences.shareButton()->menu();
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(preferences.shareButton()->text(), QStringLiteral("Share Orvane"));
  ASSERT_EQ(share->actions().size(), 2);
  EXPECT_EQ(share->actions()[0]->text(), QStringLiteral("Copy Link"));
  EXPECT_EQ(share->actions()[1]->text(), QStringLiteral("Send by Email\u2026"));
  share->actions()[0]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://apps.example.org/orvane?ref=menu"));
  share->actions()[1]->trigger();

  ASSERT_EQ(fixture.workspace.urls.size(), 3u);
  EXPECT_EQ(fixture.workspace.urls[0], "mailto:help@example.org");
  EXPECT_EQ(fixture.workspace.urls[1], "https://apps.example.org/orvane?ref=menu&action=write-review");
  const QUrl mail(QString::fromStdString(fixture.workspace.urls[2]));
  EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QStringLiteral("https://apps.example.org/orvane?ref=menu"));
}

TEST(PreferenceLinksTest, AListingWithItsOwnQueryAndFragmentKeepsBoth) {
  // The review parameter is joined with "?" when the listing has no query and with "&" when it has
  // one. Existing escapes such as %20 must come through unchanged.
  EXPECT_EQ(reviewUrl("https://example.org/app"), "https://example.org/app?action=write-review");
  EXPECT_EQ(reviewUrl("https://example.org/app?a=1&b=x%20y"), "https://example.org/app?a=1&b=x%20y&action=write-review");
  const std::string shared = shareByEmailUrl("https://example.org/app?a=1&b=2");
  // The listing's "&" has to be escaped inside the mail link. Left bare, it would end the body
  // after a=1 and turn b=2 into a separate mail field.
  EXPECT_EQ(QUrlQuery(QUrl(QString::fromStdString(shared))).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QStringLiteral("https://example.org/app?a=1&b=2"))
      << shared;
}

TEST(AppearanceTest, AChosenAppearanceRepaintsOpenWindowsAndSystemRestoresTheStartingLook) {
  Appearance appearance;
  // Taken before any theme is applied, as the look that the system choice must bring back. That
  // case comes last in the table, after dark and light have both replaced it.
  const QPalette start = QApplication::palette();
  QWidget window;
  QLabel* secondary = makeLabel(QStringLiteral("note"), style::Font::caption, &window, Tone::secondary);
  auto* card = new QWidget(&window);
  // Filled with the Base colour of the current palette, so the card must later move to the Base
  // colour of each new one.
  style::fillBackground(*card, start.color(QPalette::Base));
  auto* warning = new QLabel(&window);
  style::setTextColour(*warning, style::red());
  window.show();
  struct Case {
    AppTheme theme;
    QPalette palette;
  } cases[] = {{AppTheme::dark, darkPalette()}, {AppTheme::light, lightPalette()}, {AppTheme::system, start}};
  for (const auto& c : cases) {
    appearance.apply(c.theme);
    drainEvents();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), c.palette.color(QPalette::Window));
    // The style is checked only for a chosen theme, since the starting style depends on the
    // platform the test runs on.
    if (c.theme != AppTheme::system) {
      EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    }
    EXPECT_EQ(window.palette().color(QPalette::Window), c.palette.color(QPalette::Window));
    EXPECT_EQ(secondary->palette().color(QPalette::WindowText), style::secondary(c.palette))
        << "a toned text takes its colour from the new palette";
    EXPECT_EQ(card->palette().color(QPalette::Window), c.palette.color(QPalette::Base))
        << "a card filled with the text background gets the new one";
    EXPECT_EQ(warning->palette().color(QPalette::WindowText), style::red()) << "a colour of its own stays";
    EXPECT_EQ(secondary->palette().color(QPalette::Button), c.palette.color(QPalette::Button))
        << "roles it never set follow the application";
  }
}

}  // namespace
}  // namespace orvane
