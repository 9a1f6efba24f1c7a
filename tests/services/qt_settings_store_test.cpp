/*
 * Writes settings through QtSettingsStore and reads them back, mostly through a second store
 * opened on the same file. Some tests first put raw text in the file to see how damaged or foreign
 * values are read. A value that is missing and one of the wrong kind both come back as nullopt,
 * and neither may disturb the other keys. The last test puts two stores on one file and follows a
 * change from IgnoredItems on one to IgnoreList on the other.
 */
#include "services/qt_settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/file_system.h"
#include "services/ignore_list.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

TEST(QtSettingsStore, LivesInTheConfigFolderAndKeepsValues) {
  // The test program's environment has to set XDG_CONFIG_HOME, since a std::string cannot be built
  // from the null that getenv gives otherwise.
  EXPECT_EQ(settingsFilePath(), std::string(std::getenv("XDG_CONFIG_HOME")) + "/orvane/orvane.conf");
  test::FixtureTree tree;
  const std::string file = tree.path("orvane.conf");
  {
    // The block ends this store's life before the file is opened again below.
    QtSettingsStore store(file);
    store.writeBool("lowSpaceNotifications", true);
    // The number needs eleven significant digits. Written with the common default of six it would
    // come back as 1800000000, without the half.
    store.writeDouble("lastLowSpaceAlert-This Computer", 1800000000.5);
  }
  QtSettingsStore again(file);
  EXPECT_EQ(again.readBool("lowSpaceNotifications"), true);
  EXPECT_EQ(again.readDouble("lastLowSpaceAlert-This Computer"), 1800000000.5);
  EXPECT_EQ(again.readBool("missing"), std::nullopt);
}

TEST(QtSettingsStore, ADamagedFileReadsUnreadableValuesAsAbsentAndKeepsTheRest) {
  test::FixtureTree tree;
  const std::string file = tree.path("orvane.conf");
  // Two values do not fit the type they are read as, and a line of control bytes stands between
  // them. The good value comes last, so reading must get past all of that to reach 12.5.
  ASSERT_TRUE(writeAtomically(file, "[General]\nlowSpaceNotifications=maybe\n\x01\x02 garbage ===\n"
                                    "lastLowSpaceAlert-Stick=not a number\nlastLowSpaceAlert-Disk=12.5\n"));
  QtSettingsStore store(file);
  EXPECT_EQ(store.readBool("lowSpaceNotifications"), std::nullopt);
  EXPECT_EQ(store.readDouble("lastLowSpaceAlert-Stick"), std::nullopt);
  EXPECT_EQ(store.readDouble("lastLowSpaceAlert-Disk"), 12.5);
  // Writing replaces the unreadable value, and the rewritten file must still hold the 12.5 it had.
  store.writeBool("lowSpaceNotifications", false);
  EXPECT_EQ(QtSettingsStore(file).readDouble("lastLowSpaceAlert-Disk"), 12.5);
  EXPECT_EQ(QtSettingsStore(file).readBool("lowSpaceNotifications"), false);
}

TEST(QtSettingsStore, KeepsDictionariesOfBytesAndRefusesAnythingElse) {
  test::FixtureTree tree;
  const std::string file = tree.path("orvane.conf");
  // Keys are paths: those that are not UTF-8 stay distinct and exact.
  const std::map<std::string, std::string> bookmarks{{"/home/a/Projects", std::string("data\0\xFF\n", 7)},
                                                     {"/home/a/caf\xE9", "1"},
                                                     {"/home/a/caf\xE8", "2"},
                                                     {"/home/a/caf\xC3\xA9 \xF0\x9F\x93\x81", "3"},
                                                     {"/home/a/\xED\xB3\xA9", "4"}};
  // The first value has a NUL inside, hence its explicit length of 7. The keys ending in \xE9 and
  // \xE8 would both turn into the same replacement character if decoded as UTF-8, and one bookmark
  // would overwrite the other. The last key has the form of an encoded lone surrogate, which is
  // not valid UTF-8 either.
  EXPECT_TRUE(QtSettingsStore(file).writeDataMap("securityScopedBookmarks", bookmarks));
  EXPECT_EQ(QtSettingsStore(file).readDataMap("securityScopedBookmarks"), bookmarks);
  QtSettingsStore store(file);
  // A number now stands under the key that held the dictionary. Reading it as a dictionary must
  // give nullopt, not an empty map.
  store.writeDouble("securityScopedBookmarks", 3);
  EXPECT_EQ(store.readDataMap("securityScopedBookmarks"), std::nullopt);
  EXPECT_EQ(store.readDataMap("missing"), std::nullopt);
}

TEST(QtSettingsStore, SaysWhenADictionaryCannotBeWritten) {
  test::FixtureTree tree;
  // A folder where the file should be: not writable even for root.
  QtSettingsStore store(tree.folder("orvane.conf"));
  // Opening the store on a folder raises no error; the returned false is what tells the caller
  // that nothing was saved.
  EXPECT_FALSE(store.writeDataMap("securityScopedBookmarks", {{"/home/a", "x"}}));
}

TEST(QtSettingsStore, KeepsPathListsByteForByte) {
  test::FixtureTree tree;
  const std::string file = tree.path("orvane.conf");
  // The second path has bytes that are not UTF-8, and the third has the comma and equals sign that
  // an INI file uses as separators.
  const std::vector<std::string> paths{"/home/u/Projects", "/home/u/caf\xE9 \xFF", "/home/u/a,b=c"};
  QtSettingsStore(file).writeStringList("buildLocations", paths);
  EXPECT_EQ(QtSettingsStore(file).readStringList("buildLocations"), paths);

  // A byte order mark is text an INI reader may take for the file's own mark.
  for (const std::vector<std::string>& marked :
       {std::vector<std::string>{"/a", "\xEF\xBB\xBF/b"}, {"\xEF\xBB\xBF/a", "/b"}, {"/a\xEF\xBB\xBF", "\xEF\xBB\xBF"},
        {std::string("/a\0", 3), "\xEF\xBB\xBF/b"}}) {
    // The four lists put the mark at the start of the second element, at the start of the first,
    // at the end of one and alone in another, and beside an element that ends in a NUL byte.
    QtSettingsStore(file).writeStringList("buildLocations", marked);
    EXPECT_EQ(QtSettingsStore(file).readStringList("buildLocations"), marked);
  }

  // A single element has no comma to show that the value is a list, yet it must come back as a
  // list of one.
  QtSettingsStore(file).writeStringList("buildLocations", {"/only"});
  EXPECT_EQ(QtSettingsStore(file).readStringList("buildLocations"), std::vector<std::string>{"/only"});
  QtSettingsStore(file).writeStringList("buildLocations", {});
  // An absent key would turn into {"x"} here and fail, so this tells a stored empty list from no
  // list at all.
  EXPECT_EQ(QtSettingsStore(file).readStringList("buildLocations").value_or(std::vector<std::string>{"x"}),
            std::vector<std::string>{});
  EXPECT_EQ(QtSettingsStore(file).readStringList("missing"), std::nullopt);
}

TEST(QtSettingsStore, KeepsStringsByteForByteAndRefusesOtherValues) {
  test::FixtureTree tree;
  const std::string file = tree.path("orvane.conf");
  // The empty string must come back as an empty string, not as absent. The others hold line
  // breaks, bytes outside UTF-8, separators, quotes and a leading byte order mark.
  const std::string values[] = {"Dark", "", "/media/ann/Backup\n/media/ann/caf\xE9 \xFF", "a,b=c; \"q\"",
                                "/run/media/ann/Disk\n/mnt/x", "\xEF\xBB\xBF/media/ann/Disk"};
  for (const auto& value : values) {
    QtSettingsStore(file).writeString("dismissedDriveList", value);
    EXPECT_EQ(QtSettingsStore(file).readString("dismissedDriveList"), value);
  }
  EXPECT_EQ(QtSettingsStore(file).readString("missing"), std::nullopt);

  // The comma in `a, b` is not quoted, so Qt reads that value as a list of two, and readString
  // gives nullopt instead of joining the parts.
  ASSERT_TRUE(writeAtomically(file, "[General]\nappearance=Purple\ndismissedDriveList=a, b\nlowSpaceNotifications=true\n"));
  QtSettingsStore store(file);
  EXPECT_EQ(store.readString("appearance"), "Purple");
  EXPECT_EQ(store.readString("dismissedDriveList"), std::nullopt);
  store.writeString("appearance", "Light");
  EXPECT_EQ(QtSettingsStore(file).readBool("lowSpaceNotifications"), true);
  EXPECT_EQ(QtSettingsStore(file).readString("appearance"), "Light");
}

// The window's list follows a change the command line made to the file while it was open,
// once asked to read again; reading again with nothing new tells nobody.
TEST(QtSettingsStore, TheIgnoreListTakesAChangeAnotherProcessMadeWhenReadAgain) {
  test::FixtureTree tree;
  const std::string file = tree.path("orvane.conf");
  QtSettingsStore window(file);
  // The list reads through the window's store only. The changes below go through a second store on
  // the same file, as they would from another process.
  IgnoreList ignores(window);
  int changes = 0;
  QObject::connect(&ignores, &IgnoreList::changed, [&changes] { ++changes; });

  QtSettingsStore commandLine(file);
  ASSERT_EQ(IgnoredItems(commandLine).add(IgnoredKind::finding, {"/p/target"}), IgnoreChange::changed);
  ASSERT_EQ(IgnoredItems(commandLine).add(IgnoredKind::category, {"npm"}), IgnoreChange::changed);
  EXPECT_TRUE(ignores.findings().empty()) << "not read again yet";

  ignores.refresh();
  EXPECT_EQ(ignores.findings(), std::set<std::string>{"/p/target"});
  EXPECT_EQ(ignores.categories(), std::set<std::string>{"npm"});
  // Two items of different kinds were added, but one refresh takes in both and signals once.
  EXPECT_EQ(changes, 1);
  ignores.refresh();
  EXPECT_EQ(changes, 1);

  // A removal must come through as well, so refresh has to replace its sets and not just add to
  // them.
  ASSERT_EQ(IgnoredItems(commandLine).remove(IgnoredKind::finding, {"/p/target"}), IgnoreChange::changed);
  ignores.refresh();
  EXPECT_TRUE(ignores.findings().empty());
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace orvane
