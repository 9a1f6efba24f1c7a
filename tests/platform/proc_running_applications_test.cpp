/*
 * Checks how running programs are recognised from a process table. A made-up folder of numbered
 * entries stands for /proc, the matching rule is tested on its own, and one test reads the real
 * table.
 */
#include "platform/proc_running_applications.h"

#include <gtest/gtest.h>

#include "support/fixture_tree.h"

namespace orvane {
namespace {

TEST(ProcRunningApplications, MapsKnownProgramsInProcessOrder) {
  test::FixtureTree proc{"proc"};
  auto process = [&](const std::string& id, const std::string& exe, const std::string& cmdline) {
    proc.folder(id);
    // An empty exe leaves the link out, so the process must be recognised by its command line
    // alone.
    if (!exe.empty()) proc.link(id + "/exe", exe);
    proc.file(id + "/cmdline", cmdline);
  };
  // The explicit length of 11 keeps the NUL between the arguments and what follows it.
  process("200", "/opt/android-studio/jbr/bin/java", std::string("java\0-Xmx2g", 11));
  process("35", "/usr/bin/vim", std::string("vim\0/home/a/android-studio/notes.txt", 36));
  process("7", "", std::string("/home/a/android-studio/bin/studio\0", 34));
  process("1000", "/usr/bin/bash", "bash");
  proc.file("self", "not a process");

  ProcRunningApplications running(proc.root());
  auto apps = running.current();
  // Processes 7 and 200 count. Process 35 has the folder name only in its second argument, as an
  // editor with a file open there would.
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(apps[0].bundleIdentifier, "com.google.android.studio");
  EXPECT_EQ(apps[0].localizedName, "Android Studio");
  EXPECT_EQ(apps[1].bundleIdentifier, "com.google.android.studio");
}

TEST(ProcRunningApplications, AProcessIsKnownByAWholeNameInThePathOfItsExecutableOrFirstArgument) {
  using namespace std::string_literals;
  // Matching needs a whole path component: android-studio-old and my-android-studio do not count.
  // An empty first argument is not skipped in favour of the next.
  const struct {
    std::string executable;
    std::string commandLine;
    bool known;
  } cases[] = {
      {"/opt/android-studio/jbr/bin/java", "java\0-Xmx2g\0"s, true},
      {"/opt/android-studio/jbr/bin/java (deleted)", "", true},
      {"", "/home/a/android-studio/bin/studio.sh\0"s, true},
      {"", "/home/a/android-studio/bin/studio.sh", true},
      {"/usr/bin/vim", "vim\0/home/a/android-studio/notes.txt\0"s, false},
      {"/opt/android-studio-old/bin/java", "java\0"s, false},
      {"/opt/my-android-studio/bin/java", "", false},
      {"/snap/bin/android-studio", "", true},
      {"", "android-studio", true},
      {"", "", false},
      {"", "\0android-studio/x\0"s, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(knownProgramOf(c.executable, c.commandLine) != nullptr, c.known) << c.executable << " | " << c.commandLine;
}

TEST(ProcRunningApplications, ReadsTheRealProcessTable) {
  // This test program itself is no known application.
  EXPECT_TRUE(ProcRunningApplications().current().empty());
}

}  // namespace
}  // namespace orvane
