/*
 * Checks starting at login through a desktop entry in the autostart folder. Switching on writes
 * the entry, switching off removes it, and the state is read back from the file. Tests share one
 * entry path, so they remove what they put there. The quoting of the program in the Exec line is
 * tested without any file.
 */
#include "platform/xdg_autostart_login_item.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "core/file_descriptor.h"
#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

TEST(XdgAutostartLoginItem, SwitchesTheAutostartEntryOnAndOff) {
  const std::string entry = XdgAutostartLoginItem::entryPath();
  EXPECT_EQ(entry, std::string(std::getenv("XDG_CONFIG_HOME")) + "/autostart/orvane.desktop");
  XdgAutostartLoginItem item("/opt/orvane/bin/orvane");
  EXPECT_FALSE(item.enabled());

  ASSERT_TRUE(item.setEnabled(true));
  EXPECT_TRUE(item.enabled());
  auto content = readWholeFile(entry);
  ASSERT_TRUE(content);
  EXPECT_NE(content->find("[Desktop Entry]\n"), std::string::npos);
  EXPECT_NE(content->find("\nExec=\"/opt/orvane/bin/orvane\" --login-item\n"), std::string::npos);

  ASSERT_TRUE(item.setEnabled(false));
  EXPECT_FALSE(item.enabled());
  EXPECT_FALSE(existence(entry).exists);
  EXPECT_TRUE(item.setEnabled(false)) << "switching off what is already off succeeds";
}

TEST(XdgAutostartLoginItem, AnEntryHiddenByTheDesktopIsOff) {
  const std::string entry = XdgAutostartLoginItem::entryPath();
  ASSERT_TRUE(createFolders(std::string(parentPath(entry))));
  struct Case {
    const char* content;
    bool enabled;
  };
  // Hidden counts only inside the Desktop Entry group, with blanks around key and value ignored.
  // An empty entry still counts as on.
  const Case cases[] = {
      {"[Desktop Entry]\nExec=orvane\nHidden=true\n", false},
      {"[Desktop Entry]\nExec=orvane\nHidden = true \n", false},
      {"[Desktop Entry]\nExec=orvane\nHidden=false\n", true},
      {"[Desktop Entry]\nExec=orvane\n[Desktop Action x]\nHidden=true\n", true},
      {"", true},
  };
  XdgAutostartLoginItem item("/opt/orvane");
  for (const Case& c : cases) {
    ASSERT_TRUE(writeAtomically(entry, c.content));
    EXPECT_EQ(item.enabled(), c.enabled) << c.content;
  }
  // Removes the last case's entry, so that a later test starts without one.
  ASSERT_TRUE(item.setEnabled(false));
}

TEST(XdgAutostartLoginItem, ADamagedEntryIsOffAtOnce) {
  const std::string entry = XdgAutostartLoginItem::entryPath();
  ASSERT_TRUE(createFolders(std::string(parentPath(entry))));
  // Shapes that a plain read would hang on or fill memory with: a FIFO without a writer blocks on
  // opening, and /dev/zero has no end.
  const struct {
    const char* shape;
    std::function<void()> make;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", entry.c_str()), 0); }},
      {"a huge sparse file",
       [&] {
         FileDescriptor sparse{::open(entry.c_str(), O_WRONLY | O_CREAT, 0600)};
         // Sets the size to 8 GiB without writing data, so the file takes up almost no disk space.
         ASSERT_EQ(::ftruncate(sparse.fd, 8LL << 30), 0);
       }},
  };
  XdgAutostartLoginItem item("/opt/orvane");
  for (const auto& c : cases) {
    c.make();
    EXPECT_FALSE(item.enabled()) << c.shape;
    ASSERT_EQ(::unlink(entry.c_str()), 0);  // the test's own damaged entry
  }
}

TEST(XdgAutostartLoginItem, AFolderThatCannotBeMadeFailsAndLeavesItOff) {
  const std::string folder(parentPath(XdgAutostartLoginItem::entryPath()));
  ASSERT_TRUE(createFolders(std::string(parentPath(folder))));
  ::rmdir(folder.c_str());  // left empty by an earlier test of this process
  // A regular file under the folder's name keeps the folder from being created, so switching on
  // must report failure.
  ASSERT_TRUE(writeAtomically(folder, "a file where the folder belongs"));
  XdgAutostartLoginItem item("/opt/orvane");
  auto switched = item.setEnabled(true);
  EXPECT_FALSE(switched);
  EXPECT_FALSE(item.enabled());
  ASSERT_EQ(::unlink(folder.c_str()), 0);  // the test's own blocking file
}

TEST(XdgAutostartLoginItem, QuotesTheProgramAsDesktopEntriesRequire) {
  struct Case {
    std::string program;
    // None where the path cannot be written into an entry, as with a newline or bytes that are not
    // UTF-8.
    std::optional<std::string> exec;
  };
  // Escaping happens twice, once for the quoted argument and once for the entry's string value.
  // One backslash therefore becomes four, and a dollar sign gets two in front. A percent sign is
  // doubled because a single one starts a field code.
  const Case cases[] = {
      {"/usr/bin/orvane", R"("/usr/bin/orvane" --login-item)"},
      {"/opt/my apps/orvane", R"("/opt/my apps/orvane" --login-item)"},
      {"/opt/$HOME/o\"r`v", R"("/opt/\\$HOME/o\\"r\\`v" --login-item)"},
      {"/opt/back\\slash", R"("/opt/back\\\\slash" --login-item)"},
      {"/opt/100%/orvane", R"("/opt/100%%/orvane" --login-item)"},
      {"/opt/new\nline", std::nullopt},
      {"/opt/\xFF", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(autostartExec(c.program), c.exec) << c.program;
}

}  // namespace
}  // namespace orvane
