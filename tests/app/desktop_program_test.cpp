// The desktop program on a private X display and session bus, with a stand-in tray host
// started by the test: the tray, the lifecycle, the single instance and quitting mid-cleanup.
// Without xvfb-run and dbus-run-session the tests that need them are skipped.

#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stop_token>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "app/orvane_app.h"
#include "app/quit_after_cleanup.h"
#include "app/single_instance.h"
#include "cleanup/action_log_reader.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "platform/linux_volumes.h"
#include "services/drives.h"
#include "support/built_programs.h"
#include "support/fake_running_applications.h"
#include "support/qt_application.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

using test::waitUntil;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test would run on.
#define NEEDS_DISPLAY_AND_BUS()                                                        \
  if (std::getenv("ORVANE_TEST_DISPLAY") == nullptr) GTEST_SKIP() << "needs xvfb-run and dbus-run-session"

void settle(int milliseconds = 0) {
  if (milliseconds > 0) QTest::qWait(milliseconds);
  // Several rounds, since handling one event can post another.
  for (int i = 0; i < 5; ++i) {
    // processEvents() does not carry out deleteLater() requests, so they are sent explicitly.
    // Without this, a closed window could still be there when a test expects a null pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// The stand-in panel: a StatusNotifierWatcher with a host, in its own process.
class TrayHost {
 public:
  TrayHost() {
    process_.start(QString::fromLocal8Bit(test::fakeTrayHostProgram()), {});
    // A constructor cannot use ASSERT, so a host that is not ready within ten seconds is only
    // noted here and each test asserts started().
    started_ = waitUntil([&] { return lines().contains(QStringLiteral("ready")); }, std::chrono::seconds(10));
  }
  ~TrayHost() {
    process_.kill();
    // Waiting for the end matters to the tests that follow: some of them expect that no tray host
    // is running.
    process_.waitForFinished(5000);
  }
  bool started() const { return started_; }
  // The bus name of the first item registered, once one has.
  QString itemSender(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    QString sender;
    waitUntil([&] {
      // The sender is the third word of the line: "item a :1.42" gives ":1.42". It stays empty
      // when nothing registers before the timeout.
      for (const QString& line : lines())
        if (line.startsWith(QStringLiteral("item "))) sender = line.section(QLatin1Char(' '), 2, 2);
      return !sender.isEmpty();
    }, timeout);
    return sender;
  }

 private:
  QStringList lines() {
    // Reading drains the process's buffer, so the output is gathered in a member. Otherwise a line
    // seen by one poll would be lost to the next, and itemSender() could miss an item that arrived
    // along with "ready".
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QProcess process_;
  QString output_;
  bool started_ = false;
};

QAction* menuItem(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST(DesktopProgram, WithATrayHostClosingTheWindowKeepsOrvaneInTheTray) {
  NEEDS_DISPLAY_AND_BUS();
  TrayHost host;
  ASSERT_TRUE(host.started());
  app::OrvaneApp app(app::Options{});
  QSignalSpy finished(&app, &app::OrvaneApp::finished);
  // The tray is not there as soon as the constructor returns, so the test waits for it before
  // touching the icon or the menu.
  ASSERT_TRUE(waitUntil([&] { return app.tray() != nullptr; }));
  EXPECT_FALSE(host.itemSender().isEmpty()) << "the item registers with the host";
  EXPECT_EQ(app.tray()->icon().toolTip().toStdString(), app.state().freeSpaceText());
  ASSERT_NE(app.mainWindow(), nullptr);
  EXPECT_TRUE(app.mainWindow()->isVisible());

  // Leaves the first tab on purpose: the check after reopening then shows that the window is a new
  // one and not the old one shown again.
  app.mainWindow()->setTab(2);
  app.mainWindow()->close();
  // Closing destroys the window through the event loop, so mainWindow() turns null only after
  // events have run.
  settle(100);
  EXPECT_EQ(app.mainWindow(), nullptr);
  EXPECT_EQ(finished.count(), 0) << "the tray is the way back";

  menuItem(app.tray()->menu(), QStringLiteral("Open Orvane\u2026"))->trigger();
  ASSERT_NE(app.mainWindow(), nullptr);
  EXPECT_TRUE(app.mainWindow()->isVisible());
  EXPECT_EQ(app.mainWindow()->tab(), 1) << "a new window opens on its first tab";
  menuItem(app.tray()->menu(), QStringLiteral("Quit Orvane"))->trigger();
  // Checked without waiting: with no cleanup running, quitting finishes within the trigger itself.
  // The window is then hidden but still exists.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(app.mainWindow()->isVisible());
}

TEST(DesktopProgram, WithoutATrayHostClosingTheLastWindowQuits) {
  NEEDS_DISPLAY_AND_BUS();
  app::OrvaneApp app(app::Options{});
  QSignalSpy finished(&app, &app::OrvaneApp::finished);
  // Preferences is opened as a second window, so that closing the main window is not yet closing
  // the last one.
  app.showPreferences();
  settle(300);
  EXPECT_EQ(app.tray(), nullptr);
  app.mainWindow()->close();
  settle();
  EXPECT_EQ(finished.count(), 0) << "Preferences is still open";
  app.preferences()->close();
  ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
}

// A review of a large selection inspects for minutes; this one until it is cancelled.
CleanupInput slowInspection(std::stop_token stop, std::atomic<bool>& started) {
  // Set before the wait, so the test quits only once the inspection is really under way.
  started = true;
  std::mutex lock;
  // condition_variable_any is the one whose waits accept a stop token; a plain condition_variable
  // would not wake when the review is cancelled.
  std::condition_variable_any never;
  std::unique_lock hold(lock);
  // The predicate is false every time and nobody notifies, so only a stop request or the 60
  // seconds end the wait. The limit lets a cancel that does not arrive fail the one-second check
  // instead of hanging the run.
  never.wait_for(hold, stop, std::chrono::seconds(60), [] { return false; });
  return {};
}

TEST(DesktopProgram, QuittingDuringAnInspectionStopsItAndGivesUpTheNameAtOnce) {
  NEEDS_DISPLAY_AND_BUS();
  // Starts as the opposite of what is expected, so the assertion passes only if claim() wrote its
  // answer.
  app::SingleInstance::Claim claim = app::SingleInstance::Claim::otherRunning;
  auto instance = app::SingleInstance::claim(QDBusConnection::sessionBus(), false, claim);
  ASSERT_EQ(claim, app::SingleInstance::Claim::first);
  auto app = std::make_unique<app::OrvaneApp>(app::Options{});
  // Releases the name when quitting starts and not when it has finished. The connection has to be
  // made before quit() is called.
  QObject::connect(app.get(), &app::OrvaneApp::quitStarted, instance.get(), &app::SingleInstance::release);
  QSignalSpy finished(app.get(), &app::OrvaneApp::finished);
  std::atomic<bool> inspecting = false;
  app->cleanup().startReview([&](std::stop_token stop) { return slowInspection(stop, inspecting); },
                             [](const TrashResult&) {});
  ASSERT_TRUE(waitUntil([&] { return inspecting.load(); }));

  const auto quitAt = std::chrono::steady_clock::now();
  app->quit();  // "Quit Orvane", from the menu or the tray
  ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
  // Inside the measured time on purpose: destroying the program also has to end the inspection,
  // and a wait for it there would exceed the second.
  app.reset();  // what the process does after its event loop: every model's work ends first
  EXPECT_LT(std::chrono::steady_clock::now() - quitAt, std::chrono::seconds(1));

  // The name was given up when quitting began: a new start would be the instance.
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("next"));
  app::SingleInstance::Claim next = app::SingleInstance::Claim::otherRunning;
  // A separate connection plays the next process. The first instance object is still alive here,
  // so the name can be free only because quitStarted released it.
  auto nextInstance = app::SingleInstance::claim(other, false, next);
  EXPECT_EQ(next, app::SingleInstance::Claim::first);
  // The claim goes before the connection it was made on is closed.
  nextInstance.reset();
  QDBusConnection::disconnectFromBus(QStringLiteral("next"));
}

TEST(DesktopProgram, ATrayHostThatStartsLaterStillGetsTheTray) {
  NEEDS_DISPLAY_AND_BUS();
  app::OrvaneApp app(app::Options{});
  // Half a second without a host shows that the program settles without a tray; the host started
  // afterwards has to be noticed while the program runs.
  settle(500);
  EXPECT_EQ(app.tray(), nullptr);
  TrayHost host;
  ASSERT_TRUE(host.started());
  ASSERT_TRUE(waitUntil([&] { return app.tray() != nullptr; }));
  EXPECT_FALSE(host.itemSender().isEmpty());
  EXPECT_TRUE(app.tray()->shown());
}

TEST(DesktopProgram, ALoginStartShowsNoWindowWhenTheTrayIsThere) {
  NEEDS_DISPLAY_AND_BUS();
  TrayHost host;
  ASSERT_TRUE(host.started());
  app::Options login;
  login.loginItem = true;
  // A short wait for the tray keeps the test quick.
  app::OrvaneApp app(login, app::LaunchTimings{std::chrono::milliseconds(400)});
  ASSERT_TRUE(waitUntil([&] { return app.tray() != nullptr; }));
  // 800 ms is twice the 400 ms given above, so the moment at which a window would be shown for
  // lack of a tray has passed.
  settle(800);
  EXPECT_EQ(app.mainWindow(), nullptr);
  EXPECT_FALSE(host.itemSender().isEmpty());
}

TEST(DesktopProgram, ALoginStartWithoutATrayShowsTheWindowMinimisedAfterTheWait) {
  NEEDS_DISPLAY_AND_BUS();
  app::Options login;
  login.loginItem = true;
  app::OrvaneApp app(login, app::LaunchTimings{std::chrono::milliseconds(300)});
  settle();
  // Directly after the start there is no window yet: the program first gives a tray its 300 ms to
  // appear.
  EXPECT_EQ(app.mainWindow(), nullptr);
  ASSERT_TRUE(waitUntil([&] { return app.mainWindow() != nullptr; }, std::chrono::seconds(10)));
  EXPECT_TRUE(app.mainWindow()->isMinimized());
  EXPECT_EQ(app.tray(), nullptr);
}

// A Trash that holds each move until the test lets it go.
class HeldTrash final : public Trash {
 public:
  explicit HeldTrash(Trash& real) : real_(real) {}
  // Fulfilled once by the test; from then on the current move and those after it pass without
  // waiting. It has to be declared before gate_, which takes its future while the members are
  // initialised in order.
  std::promise<void> release;

  Result<TrashedItem> moveToTrash(const std::string& location, const ItemIdentity& expected) override {
    // Reported before blocking, so the test can tell that a move is in progress and not merely
    // planned.
    entered_.store(true);
    gate_.wait();
    return real_.moveToTrash(location, expected);
  }
  // Only moves are held; the other calls go straight to the real Trash.
  void settle(const TrashedItem& item) override { real_.settle(item); }
  Status putBack(const TrashedItem& item) override { return real_.putBack(item); }
  std::vector<InterruptedMove> recoverInterruptedMoves(const std::vector<std::string>& originals) override {
    return real_.recoverInterruptedMoves(originals);
  }
  bool entered() const { return entered_.load(); }

 private:
  Trash& real_;
  // Shared, because each move waits on it and a plain future could not be waited on again after
  // its value was taken.
  std::shared_future<void> gate_ = release.get_future().share();
  // Atomic because the move runs on another thread while the test polls entered().
  std::atomic<bool> entered_{false};
};

TEST(DesktopProgram, QuittingDuringACleanupHidesTheWindowsAndWaitsForTheRunToEnd) {
  test::GrantedTree granted{"quit"};
  granted.tree.file("a.txt", "aaa");
  granted.tree.file("b.txt", "bb");
  test::FakeRunningApplications apps;
  FreedesktopTrash real{granted.clock};
  HeldTrash held(real);
  CleanupCoordinator coordinator{CleanupServices{apps, granted.clock, held}};
  coordinator.startReview(
      [&] {
        CleanupInput input;
        for (const char* name : {"a.txt", "b.txt"})
          input.requests.push_back({granted.tree.path(name), granted.tree.root(), ManualRule{}});
        return input;
      },
      [](const TrashResult&) {});
  ASSERT_TRUE(waitUntil([&] { return coordinator.plan().has_value(); }));
  // Two files are confirmed, so one move is held at the gate while the other is still to come when
  // quitting begins.
  coordinator.confirmPlan({granted.tree.path("a.txt"), granted.tree.path("b.txt")});
  ASSERT_TRUE(waitUntil([&] { return held.entered(); }));

  // An ordinary top-level widget stands for the program's windows.
  QWidget window;
  window.show();
  QObject context;
  int quits = 0;
  quitAfterCleanup(coordinator, context, [&] { ++quits; });
  EXPECT_FALSE(window.isVisible());
  // Time enough for a quit that did not wait to show itself; the gate is still closed, so the
  // count has to be 0.
  settle(200);
  EXPECT_EQ(quits, 0) << "the move in progress is not cut off";
  held.release.set_value();
  ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
  EXPECT_FALSE(coordinator.executing());

  // Multisets ignore the order of the records but keep duplicates, so a path with two outcomes and
  // one intent would make them differ.
  std::multiset<std::string> intents, outcomes;
  for (const auto& record : lastLogRecords(100).value()) {
    if (record.action == "MOVE_INTENT") intents.insert(record.path);
    // Either ending counts as an outcome. What matters is that the log leaves no move open,
    // whether it succeeded or not.
    if (record.action == "TRASHED" || record.action == "BLOCKED_OR_FAILED") outcomes.insert(record.path);
  }
  EXPECT_EQ(intents.size(), 2u);
  EXPECT_EQ(intents, outcomes) << "every intent has its outcome";
}

// The real program, read from outside over D-Bus as a panel reads it.

struct MenuItem {
  int id = 0;
  QVariantMap properties;
};

// Reads the top level of the tray menu through the dbusmenu protocol. An error reply or a timeout
// of ten seconds gives an empty list.
std::vector<MenuItem> menuLayout(const QString& sender) {
  QDBusMessage call = QDBusMessage::createMethodCall(sender, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                                                     QStringLiteral("GetLayout"));
  // The arguments are the root entry 0, -1 for no limit on depth, and an empty list of names to
  // get every property.
  call << 0 << -1 << QStringList();
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10'000);
  std::vector<MenuItem> items;
  if (reply.type() != QDBusMessage::ReplyMessage) return items;
  // Argument 0 is the layout's revision number; the tree itself is argument 1. Its parts have to
  // be read in the order they were written: id, properties, children.
  const QDBusArgument root = reply.arguments().value(1).value<QDBusArgument>();
  int rootId = 0;
  QVariantMap rootProperties;
  root.beginStructure();
  root >> rootId >> rootProperties;
  root.beginArray();
  while (!root.atEnd()) {
    QDBusVariant child;
    root >> child;
    // Each child comes wrapped in a variant, so it has to be unwrapped before its structure can be
    // opened.
    const QDBusArgument item = child.variant().value<QDBusArgument>();
    MenuItem parsed;
    item.beginStructure();
    item >> parsed.id >> parsed.properties;
    // The child's own children are left unread, so submenus do not appear in the result.
    item.endStructure();
    items.push_back(parsed);
  }
  root.endArray();
  root.endStructure();
  return items;
}

// Separators become "---", which lets a test compare the shape of the menu along with its
// captions.
std::vector<std::string> labels(const std::vector<MenuItem>& items) {
  std::vector<std::string> texts;
  for (const auto& item : items)
    texts.push_back(item.properties.value(QStringLiteral("type")).toString() == QLatin1String("separator")
                        ? "---"
                        : item.properties.value(QStringLiteral("label")).toString().toStdString());
  return texts;
}

// The pointer leads into the given vector, so it is good only as long as that vector lives and is
// not changed. Null when no label matches.
const MenuItem* find(const std::vector<MenuItem>& items, const char* label) {
  for (const auto& item : items)
    if (item.properties.value(QStringLiteral("label")).toString() == QString::fromUtf8(label)) return &item;
  return nullptr;
}

void click(const QString& sender, int id) {
  QDBusMessage call = QDBusMessage::createMethodCall(sender, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                                                     QStringLiteral("Event"));
  // The last two arguments are the event's data and its timestamp; neither carries information
  // here.
  call << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
  QDBusConnection::sessionBus().call(call, QDBus::Block, 10'000);
}

QString toolTipText(const QString& sender) {
  QDBusMessage call = QDBusMessage::createMethodCall(sender, QStringLiteral("/StatusNotifierItem"),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  call << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ToolTip");
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10'000);
  const QDBusArgument tip = reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
  QString icon, title, text;
  tip.beginStructure();
  tip >> icon;
  tip.beginArray();
  // The pictures are of no interest, but they lie between the icon name and the title and have to
  // be read past to reach it.
  while (!tip.atEnd()) {
    int width = 0, height = 0;
    QByteArray pixels;
    tip.beginStructure();
    tip >> width >> height >> pixels;
    tip.endStructure();
  }
  tip.endArray();
  tip >> title >> text;
  tip.endStructure();
  return title;  // Qt puts the tooltip in the title and leaves the text empty
}

// The test's own runtime folder, so the lock file never lands in the real one.
QProcessEnvironment programEnvironment() {
  // ORVANE_TEST_ROOT has to be set, as its value goes straight into a string.
  const std::string runtime = std::string(std::getenv("ORVANE_TEST_ROOT")) + "/runtime";
  (void)createFolders(runtime);
  ::chmod(runtime.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Taken after XDG_RUNTIME_DIR was changed in this process, so the started programs inherit the
  // test folder and lockPath(), called in the test, looks in the same place.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  return environment;
}

std::string freeSpaceNow() {
  LinuxVolumeHost volumes;
  // Takes the first drive, and there has to be one. The text is compared with the tooltip
  // character by character.
  return gigabytesText(currentDrives(volumes).front().info.free);
}

TEST(DesktopProgram, TheProgramsTrayReadOverDBusAndASecondStartActivatesTheFirst) {
  NEEDS_DISPLAY_AND_BUS();
  TrayHost host;
  ASSERT_TRUE(host.started());
  // The autostart folder is a file, so switching open-at-login on is refused at first.
  const std::string autostart = appendComponent(configHome(), "autostart");
  ASSERT_TRUE(writeAtomically(autostart, "not a folder"));

  QProcess first, second;
  for (QProcess* process : {&first, &second}) process->setProcessEnvironment(programEnvironment());
  first.start(QString::fromLocal8Bit(test::orvaneProgram()), {});
  const QString sender = host.itemSender();
  ASSERT_FALSE(sender.isEmpty());

  // The drives are read off the main thread, so the first tooltip may come before them.
  std::string tip;
  EXPECT_TRUE(waitUntil(
      [&] {
        // Free space can change while the tooltip is being fetched, so it is read on both sides of
        // the call and a match with either value counts.
        const std::string before = freeSpaceNow();
        tip = toolTipText(sender).toStdString();
        return tip == before || tip == freeSpaceNow();
      },
      std::chrono::seconds(10)))
      << tip;

  auto items = menuLayout(sender);
  const auto texts = labels(items);
  // Six fixed entries end the menu and at least one drive line comes before them. This check also
  // keeps end() - 6 within the vector.
  ASSERT_GE(texts.size(), 7u);
  // rfind with position 0 tests only the start of the string; the rest of the line varies with the
  // machine.
  EXPECT_EQ(texts.front().rfind("This Computer: ", 0), 0u) << texts.front();
  const std::vector<std::string> tail(texts.end() - 6, texts.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"---", "Recognized items found \u2014 open to review", "Open Orvane\u2026",
                                            "---", "Open at login (stays in the system tray)", "Quit Orvane"}))
      << "nothing is granted in a new home, so no build scan runs";
  const MenuItem* login = find(items, "Open at login (stays in the system tray)");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->properties.value(QStringLiteral("toggle-type")).toString(), QStringLiteral("checkmark"));
  EXPECT_EQ(login->properties.value(QStringLiteral("toggle-state")).toInt(), 0);
  // A missing "enabled" property means enabled, hence the default of true: the drive line passes
  // only if it is explicitly disabled.
  EXPECT_FALSE(find(items, texts.front().c_str())->properties.value(QStringLiteral("enabled"), true).toBool());

  const auto loginState = [&] {
    // Kept in a local because the item found points into it. The -1 for a missing entry cannot be
    // mistaken for an unchecked 0.
    const auto layout = menuLayout(sender);
    const MenuItem* item = find(layout, "Open at login (stays in the system tray)");
    return item ? item->properties.value(QStringLiteral("toggle-state")).toInt() : -1;
  };
  click(sender, login->id);
  settle(300);
  EXPECT_EQ(loginState(), 0) << "a refused switch leaves the checkmark off";
  // With the file out of the way the autostart folder can be made, and the same click now
  // succeeds.
  ASSERT_EQ(::unlink(autostart.c_str()), 0);  // the test's own file
  click(sender, login->id);
  EXPECT_TRUE(waitUntil([&] { return loginState() == 1; }, std::chrono::seconds(10)));
  EXPECT_TRUE(readWholeFile(appendComponent(autostart, "orvane.desktop")));

  second.start(QString::fromLocal8Bit(test::orvaneProgram()), {});
  ASSERT_TRUE(second.waitForFinished(20'000));
  EXPECT_EQ(second.exitCode(), 0);
  // The second start also has to be silent, in contrast to the start without a bus, which explains
  // itself on standard error.
  EXPECT_EQ(second.readAllStandardError(), QByteArray());
  EXPECT_EQ(first.state(), QProcess::Running) << "the first one was only asked to show its window";

  // The menu is read afresh, since the earlier layout dates from before the clicks. The temporary
  // list lives until the whole statement is done, long enough to copy the id.
  click(sender, find(menuLayout(sender), "Quit Orvane")->id);
  ASSERT_TRUE(first.waitForFinished(20'000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
}

TEST(DesktopProgram, WithoutABusASecondStartIsRefusedByTheLockFile) {
  NEEDS_DISPLAY_AND_BUS();
  QProcessEnvironment environment = programEnvironment();
  // An address with nothing behind it keeps both programs off the bus, which leaves the lock file
  // as the only way for the second to notice the first.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
  QProcess first, second;
  for (QProcess* process : {&first, &second}) process->setProcessEnvironment(environment);
  first.start(QString::fromLocal8Bit(test::orvaneProgram()), {});
  ASSERT_TRUE(first.waitForStarted());
  // Starting the second program before the first holds the lock would let either of them win.
  ASSERT_TRUE(waitUntil([] { return readWholeFile(app::SingleInstance::lockPath()).ok(); }, std::chrono::seconds(20)));
  settle(1000);  // the lock is taken right after the file is made
  second.start(QString::fromLocal8Bit(test::orvaneProgram()), {});
  ASSERT_TRUE(second.waitForFinished(20'000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardError().toStdString(), "orvane: Orvane is already running.\n");
  EXPECT_EQ(first.state(), QProcess::Running);
  first.terminate();
  first.waitForFinished(10'000);
}

// A settings file that hung (a FIFO) or crashed (a grants value nested 40,000 deep) the program
// at start: it is set aside with a sentence on standard error, and the program starts.
TEST(DesktopProgram, StartsWithADamagedSettingsFileSetAside) {
  NEEDS_DISPLAY_AND_BUS();
  const std::string settings = appendComponent(settingsFolder(), "orvane.conf");
  std::string deep;
  // A raw literal keeps the backslashes as they are, so they reach the settings file as escapes
  // for its reader to decode.
  for (int level = 0; level < 40'000; ++level) deep += R"(\0\0\0\t\0\0\0\x1)";
  const struct {
    const char* shape;
    // A function and not a ready file, because both shapes use the same path and each can be made
    // only when its turn comes.
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }, "It is not a regular file."},
      {"nested 40,000 deep",
       [&] { ASSERT_TRUE(writeAtomically(settings, "[General]\nsecurityScopedBookmarks=@Variant(" + deep + ")\n")); },
       "A value in it is nested more than 32 levels deep."},
  };
  // Each round ends by deleting both files. Otherwise the .damaged file of the first case could
  // pass for that of the second.
  for (const auto& c : cases) {
    ASSERT_TRUE(createFolders(settingsFolder()));
    c.make();
    QProcess program;
    program.setProcessEnvironment(programEnvironment());
    program.start(QString::fromLocal8Bit(test::orvaneProgram()), {});
    ASSERT_TRUE(program.waitForStarted());
    std::string error;
    EXPECT_TRUE(waitUntil(
        [&] {
          error += program.readAllStandardError().toStdString();
          // Output can arrive in pieces, so it is gathered until a whole line is there.
          return error.find('\n') != std::string::npos;
        },
        std::chrono::seconds(20)))
        << c.shape;
    settle(1500);  // a start that crashes does so while reading its settings, before this
    EXPECT_EQ(program.state(), QProcess::Running) << c.shape;
    // Picks up whatever came after the first line, so the exact comparison below also fails on
    // extra output.
    error += program.readAllStandardError().toStdString();
    EXPECT_EQ(error,
              "The settings file " + settings + " is damaged: " + c.reason + " It was set aside as " + settings +
                  ".damaged, and Orvane starts with the default settings.\n")
        << c.shape;
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10'000)) << c.shape;
    EXPECT_TRUE(existence(settings + ".damaged").exists) << c.shape;
    ::unlink((settings + ".damaged").c_str());  // the test's own damaged file
    ::unlink(settings.c_str());                 // and what the program wrote in its place
  }
}

}  // namespace
}  // namespace orvane
