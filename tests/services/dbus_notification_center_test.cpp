/*
 * Runs the notification client against a private D-Bus daemon, so the desktop's own notification
 * service is not involved. A recording server on that bus keeps the arguments of each call and
 * returns predictable ids, from which the tests see what was sent and which alert was replaced.
 * Other tests leave the service out, or only declare it as startable, to see how permission is
 * answered. Replies arrive as events, so the helpers wait until the callbacks have run.
 */
#include "platform/dbus_notification_center.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include "support/fixture_tree.h"
#include "support/private_bus.h"
#include "support/qt_application.h"

namespace orvane {
namespace {

struct ReceivedCall {
  QString app;
  quint32 replaces;
  QString summary;
  QString body;
  QVariantMap hints;
  qint32 timeout;
};

// A notification server the test registers on its own private bus, recording every call.
class RecordingServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  std::vector<ReceivedCall> calls;

 public slots:
  // Qt derives the D-Bus signature from the parameter types, so they must match what the client
  // sends, including the arguments that are not recorded.
  quint32 Notify(const QString& app, quint32 replaces, const QString&, const QString& summary, const QString& body,
                 const QStringList&, const QVariantMap& hints, qint32 timeout) {
    calls.push_back({app, replaces, summary, body, hints, timeout});
    // The size is taken after the call was added, so the ids run 101, 102, 103 and are never 0,
    // which stands for "replaces nothing".
    return 100 + static_cast<quint32>(calls.size());
  }
  QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("sound")}; }
};

class DBusNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    test::coreApplication();
    // Skipping in SetUp() also keeps the test body from running.
    if (!bus.running()) GTEST_SKIP() << "dbus-daemon cannot run here";
  }
  // Turns the callback into a return value. Empty means the request was accepted, otherwise it
  // holds the error text; the separate flag is needed because an empty outcome is also what it
  // starts with.
  std::optional<std::string> post(DBusNotificationCenter& center, NotificationRequest request) {
    bool done = false;
    std::optional<std::string> outcome;
    center.add(request, [&](const std::optional<std::string>& error) {
      outcome = error;
      done = true;
    });
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
    return outcome;
  }
  // What a permission request answers, and the status asked without prompting.
  std::pair<bool, NotificationAuthorization> authorization(DBusNotificationCenter& center) {
    // Both questions are sent before waiting, so the answers may come in either order. If one is
    // missing, the fallbacks give a pair that matches none of the expected ones.
    std::optional<bool> granted;
    std::optional<NotificationAuthorization> status;
    center.requestAuthorization([&](bool answer) { granted = answer; });
    center.authorizationStatus([&](NotificationAuthorization answer) { status = answer; });
    EXPECT_TRUE(test::waitUntil([&] { return granted && status; }));
    return {granted.value_or(false), status.value_or(NotificationAuthorization::notDetermined)};
  }

  test::PrivateBus bus;
};

TEST_F(DBusNotifications, SendsTheRequestAndReplacesTheAlertShownForTheSameIdentifier) {
  QDBusConnection server = bus.connect(QStringLiteral("server"));
  RecordingServer recorder;
  ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                                    QDBusConnection::ExportAllSlots));
  // The object is registered before the name, so whoever sees the service can already call it.
  ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));

  DBusNotificationCenter center(bus.connect(QStringLiteral("client")));
  NotificationRequest request{"lastLowSpaceAlert-This Computer", "Your Computer is almost full", "Only 1 GB left.", true};
  EXPECT_EQ(post(center, request), std::nullopt);
  EXPECT_EQ(post(center, request), std::nullopt);
  // Another identifier has no alert to replace, so the third call carries 0 although two alerts
  // were sent before.
  request.identifier = "lastLowSpaceAlert-Stick";
  EXPECT_EQ(post(center, request), std::nullopt);

  ASSERT_EQ(recorder.calls.size(), 3u);
  EXPECT_EQ(recorder.calls[0].app, "Orvane");
  EXPECT_EQ(recorder.calls[0].replaces, 0u);
  EXPECT_EQ(recorder.calls[0].summary, "Your Computer is almost full");
  EXPECT_EQ(recorder.calls[0].body, "Only 1 GB left.");
  // In the notification protocol, -1 leaves the display time to the server.
  EXPECT_EQ(recorder.calls[0].timeout, -1);
  EXPECT_EQ(recorder.calls[0].hints.value("sound-name").toString(), "message-new-instant");
  EXPECT_EQ(recorder.calls[1].replaces, 101u) << "the id the server returned is sent back";
  EXPECT_EQ(recorder.calls[2].replaces, 0u);

  EXPECT_EQ(authorization(center), std::pair(true, NotificationAuthorization::authorized));
}

TEST_F(DBusNotifications, WithoutAServiceTheRequestIsRefused) {
  DBusNotificationCenter center(bus.connect(QStringLiteral("client")));
  EXPECT_EQ(post(center, {"id", "title", "body", true}), "No notification service is running.");
  EXPECT_EQ(authorization(center), std::pair(false, NotificationAuthorization::denied));

  // A connection that failed to open must be refused in the same way as a working bus without the
  // service.
  DBusNotificationCenter disconnected(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), "none"));
  EXPECT_EQ(post(disconnected, {"id", "title", "body", true}), "No notification service is running.");
  EXPECT_EQ(authorization(disconnected), std::pair(false, NotificationAuthorization::denied));
}

TEST_F(DBusNotifications, AServerStartedOnDemandCounts) {
  test::FixtureTree services{"dbus-services"};
  // Registered as activatable only: nothing runs until a call starts it, and here it never can.
  services.file("org.freedesktop.Notifications.service",
                "[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
  test::PrivateBus activating(services.root());
  ASSERT_TRUE(activating.running());
  DBusNotificationCenter center(activating.connect(QStringLiteral("client")));
  // Asking for permission does not start the service: the bus listing it as startable is enough
  // for a yes.
  EXPECT_EQ(authorization(center), std::pair(true, NotificationAuthorization::authorized));
}

}  // namespace
}  // namespace orvane

#include "dbus_notification_center_test.moc"
