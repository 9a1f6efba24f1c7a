/*
 * Checks how LinuxWorkspace opens paths and addresses with an opener program and reveals items
 * through the file manager on D-Bus. A shell script plays the opener: it logs its argument, and
 * words in that argument decide how it ends. The file manager is an object on a private bus.
 * Outcomes come back through a callback while the Qt event loop turns, so each request goes
 * through outcomeOf, which waits for it. Every test gets a fresh folder, script and bus.
 */
#include "platform/linux_workspace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QObject>
#include <QStringList>
#include <fstream>
#include <optional>

#include "support/fixture_tree.h"
#include "support/private_bus.h"
#include "support/qt_application.h"

namespace orvane {
namespace {

// A file manager on the test's private bus, recording what it was asked to show.
class RecordingFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  std::vector<QStringList> shown;

 public slots:
  // Qt finds the slot by its name and argument types, so the unused second string must stay or the
  // call would not match. It is the startup ID of the FileManager1 interface.
  void ShowItems(const QStringList& uris, const QString&) { shown.push_back(uris); }
};

class LinuxWorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs an application object for its event loop, so it must exist before a request is
    // made.
    test::coreApplication();
    // A stand-in opener: records its argument, fails for "fail", stays open for "stay".
    opener = tree.file("opener", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.log\"\n"
                                 "case \"$1\" in *fail*) exit 4;; *stay*) exec sleep 30;; esac\n");
    ::chmod(opener.c_str(), 0755);
  }

  // The script appends one line per run. The log does not exist before the first run, and the
  // result is then empty. Line feeds in a target arrive as %0A and so cannot split an entry.
  std::vector<std::string> openerArguments() const {
    std::vector<std::string> lines;
    std::ifstream log(opener + ".log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  // Asks, lets the event loop turn until the outcome arrives, and returns it.
  template <class Ask>
  std::optional<bool> outcomeOf(Ask ask) {
    std::optional<bool> outcome;
    ask([&](bool succeeded) { outcome = succeeded; });
    EXPECT_FALSE(outcome.has_value()) << "the outcome never arrives inside the call";
    EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
    // After a timeout this is nullopt, which equals neither true nor false, so the caller's own
    // check fails too.
    return outcome;
  }

  test::FixtureTree tree{"workspace"};
  std::string opener;
  test::PrivateBus bus;
};

TEST_F(LinuxWorkspaceTest, OpensThroughTheOpenerWithoutWaitingForIt) {
  // The last argument limits how long an early failure is waited for. "fail" exits with 4 within
  // the 2 seconds and is reported as false; "stay" sleeps for 30 seconds and counts as opened once
  // the time is up.
  LinuxWorkspace workspace(bus.connect(QStringLiteral("client")), QString::fromStdString(opener),
                           // Long enough for a failing opener to exit even under a sanitizer.
                           std::chrono::milliseconds(2000));
  // open needs an absolute path and escapes it byte by byte into a file URL: a space becomes %20,
  // \xff becomes %FF. openUrl passes its text on unchanged but wants a scheme that begins with a
  // letter, which rules out "1http" and also "--help", which the opener would take for an option.
  const struct {
    bool url;
    std::string target;
    bool succeeded;
    const char* argument;  // what the opener was given, or nothing when it must not run
  } cases[] = {
      {false, "/home/ann/a b\xff-\n.txt", true, "file:///home/ann/a%20b%FF-%0A.txt"},
      {false, "/home/ann/fail", false, "file:///home/ann/fail"},
      {false, "/home/ann/stay", true, "file:///home/ann/stay"},
      {false, "relative/path", false, nullptr},
      {false, "", false, nullptr},
      {true, "trash:///", true, "trash:///"},
      {true, "mailto:support@example.com?subject=Orvane", true, "mailto:support@example.com?subject=Orvane"},
      {true, "https://example.com/fail", false, "https://example.com/fail"},
      {true, "--help", false, nullptr},
      {true, "no scheme", false, nullptr},
      {true, "1http://x", false, nullptr},
  };
  for (const auto& c : cases) {
    // The log grows over all rows, so each row is measured against the count just before it.
    const std::size_t before = openerArguments().size();
    const auto outcome = outcomeOf([&](Workspace::Completion done) {
      if (c.url) workspace.openUrl(c.target, std::move(done));
      else workspace.open(c.target, std::move(done));
    });
    EXPECT_EQ(outcome, c.succeeded) << c.target;
    const auto arguments = openerArguments();
    if (c.argument) {
      ASSERT_EQ(arguments.size(), before + 1) << c.target;
      EXPECT_EQ(arguments.back(), c.argument);
    } else {
      EXPECT_EQ(arguments.size(), before) << c.target;
    }
  }

  // A program that cannot be started is reported as a failure through the same callback.
  LinuxWorkspace missing(bus.connect(QStringLiteral("client")), QString::fromStdString(tree.path("no-such-opener")));
  EXPECT_EQ(outcomeOf([&](Workspace::Completion done) { missing.open("/home", std::move(done)); }), false);
}

TEST_F(LinuxWorkspaceTest, RevealsThroughTheFileManagerElseOpensTheParentFolder) {
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon cannot run here";
  LinuxWorkspace workspace(bus.connect(QStringLiteral("client")), QString::fromStdString(opener));
  // Nobody owns the file manager's name on the bus yet, so the opener is given the parent folder,
  // not the item itself.
  EXPECT_EQ(outcomeOf([&](auto done) { workspace.revealInFileViewer("/home/ann/Projects/a\xff", done); }), true);
  EXPECT_EQ(openerArguments(), std::vector<std::string>{"file:///home/ann/Projects"});

  QDBusConnection server = bus.connect(QStringLiteral("server"));
  RecordingFileManager manager;
  ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                    QDBusConnection::ExportAllSlots));
  // The name is claimed after the object is registered, so a caller that finds the name also finds
  // the object.
  ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.FileManager1")));
  EXPECT_EQ(outcomeOf([&](auto done) { workspace.revealInFileViewer("/home/ann/Projects/a\xff", done); }), true);
  ASSERT_EQ(manager.shown.size(), 1u);
  EXPECT_EQ(manager.shown[0], QStringList{"file:///home/ann/Projects/a%FF"});
  EXPECT_EQ(openerArguments().size(), 1u) << "no fallback when the file manager answered";

  // This connection never comes up, and revealing must then still fall back to the opener.
  LinuxWorkspace offBus(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), "none"),
                        QString::fromStdString(opener));
  EXPECT_EQ(outcomeOf([&](auto done) { offBus.revealInFileViewer("/home/ann/Music/x", done); }), true);
  EXPECT_EQ(openerArguments().back(), "file:///home/ann/Music");
}

}  // namespace
}  // namespace orvane

#include "linux_workspace_test.moc"
