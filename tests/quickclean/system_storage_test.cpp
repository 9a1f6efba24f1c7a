#include "quickclean/system_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_system.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

std::int64_t allocatedOf(const std::string& path) { return statPath(path)->allocated; }

SystemLocations locationsIn(const test::FixtureTree& root) {
  return {{root.path("var/log/journal"), root.path("run/log/journal")},
          root.path("var/cache/apt/archives"),
          {root.path("var/lib/flatpak"), root.path("home/.local/share/flatpak")},
          root.path("var/lib/snapd/snaps"),
          root.path("snap")};
}

TEST(SystemStorage, OnlyRowsWhoseFolderExistsAppear) {
  test::FixtureTree root("system");
  EXPECT_TRUE(systemStorageRows(locationsIn(root)).empty());
  root.folder("run/log/journal");
  root.folder("home/.local/share/flatpak");
  const auto rows = systemStorageRows(locationsIn(root));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, "journal");
  EXPECT_EQ(rows[1].id, "flatpak");
  EXPECT_EQ(rows[1].command, "flatpak uninstall --unused");
  for (const auto& row : rows) {
    EXPECT_EQ(row.size, 0) << row.id;
    EXPECT_FALSE(row.issue) << row.id;
  }
}

TEST(SystemStorage, MeasuresEachRowAndNamesItsCommand) {
  test::FixtureTree root("system");
  const std::string a = root.file("var/log/journal/abc/system.journal", std::string(80'000, 'j'));
  const std::string b = root.file("run/log/journal/def/system.journal", std::string(20'000, 'j'));
  const std::string deb = root.file("var/cache/apt/archives/tool_1.0_amd64.deb", std::string(50'000, 'd'));
  root.file("var/cache/apt/archives/lock");
  const std::string app = root.file("var/lib/flatpak/app/org.example/files/bin", std::string(30'000, 'f'));
  const auto rows = systemStorageRows(locationsIn(root));
  ASSERT_EQ(rows.size(), 3u);
  const struct {
    const char* id;
    std::int64_t size;
    const char* command;
  } cases[] = {{"journal", allocatedOf(a) + allocatedOf(b), "sudo journalctl --vacuum-size=500M"},
               {"apt", allocatedOf(deb) + allocatedOf(root.path("var/cache/apt/archives/lock")), "sudo apt-get clean"},
               {"flatpak", allocatedOf(app), "flatpak uninstall --unused"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id, cases[i].id);
    EXPECT_EQ(rows[i].size, cases[i].size) << cases[i].id;
    EXPECT_EQ(rows[i].command, cases[i].command);
  }
  EXPECT_TRUE(existence(deb).exists) << "measuring moves nothing";
}

TEST(SystemStorage, SnapCountsOnlyRevisionsOtherThanEachSnapsCurrentOne) {
  test::FixtureTree root("system");
  const std::string old1 = root.file("var/lib/snapd/snaps/firefox_4100.snap", std::string(60'000, 's'));
  root.file("var/lib/snapd/snaps/firefox_4200.snap", std::string(90'000, 's'));
  const std::string old2 = root.file("var/lib/snapd/snaps/core22_1000.snap", std::string(40'000, 's'));
  root.file("var/lib/snapd/snaps/core22_1122.snap", std::string(70'000, 's'));
  root.folder("var/lib/snapd/snaps/partial");
  root.link("snap/firefox/current", "4200");
  root.link("snap/core22/current", "1122");

  auto disabled = disabledSnapRevisions(locationsIn(root));
  ASSERT_TRUE(disabled);
  ASSERT_EQ(disabled->size(), 2u);
  EXPECT_EQ((*disabled)[0].name, "core22");
  EXPECT_EQ((*disabled)[1].revision, "4100");
  const auto rows = systemStorageRows(locationsIn(root));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size, allocatedOf(old1) + allocatedOf(old2));
  EXPECT_EQ(rows[0].command, "sudo snap remove core22 --revision=1000\nsudo snap remove firefox --revision=4100");

  // A snap whose current revision cannot be read counts nothing, and says why.
  root.file("var/lib/snapd/snaps/vlc_12.snap", "v");
  EXPECT_FALSE(disabledSnapRevisions(locationsIn(root)));
  const auto unknown = systemStorageRows(locationsIn(root));
  EXPECT_EQ(unknown[0].size, -1);
  EXPECT_EQ(unknown[0].issue, std::string(sentences::snapCurrentUnknown));
}

TEST(SystemStorage, AnUnreadableFolderSaysSoRatherThanZero) {
  test::FixtureTree root("system");
  root.file("var/cache/apt/archives/partial/x.deb", std::string(10'000, 'd'));
  const std::string partial = root.path("var/cache/apt/archives/partial");
  ::chmod(partial.c_str(), 0);
  if (::access(partial.c_str(), R_OK) != 0) {  // root reads it anyway
    const auto rows = systemStorageRows(locationsIn(root));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size, -1);
    EXPECT_EQ(rows[0].issue, std::string(sentences::systemFolderUnreadable));
  }
  ::chmod(partial.c_str(), 0755);
}

}  // namespace
}  // namespace orvane
