/*
 * Tests the rows for storage that system tools manage: journal, apt, flatpak and snap. Each test
 * lays out a small system under a temporary root, and locationsIn points the code at it in place
 * of the real folders. systemStorageRows then measures what exists and names the command that
 * would clean it, without running it. Snap needs a step of its own, disabledSnapRevisions, which
 * decides the files that count. Rows also carry doubt: -1 for an unknown size, and atLeast for a
 * lower bound.
 */
#include "quickclean/system_storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_system.h"
#include "support/fixture_tree.h"
#include "support/permissions_apply.h"
#include "support/system_fixtures.h"

namespace orvane {
namespace {

std::int64_t allocatedOf(const std::string& path) { return statPath(path)->allocated; }

SystemLocations locationsIn(const test::FixtureTree& root) { return test::systemLocationsIn(root); }

// Whether this thread may read the folder (access(2) would say yes to root regardless).
bool readable(const std::string& folder) {
  // Opening the folder uses the permissions in force for the calling thread, so the answer is
  // right inside a PermissionsApply block. O_DIRECTORY makes it fail for anything but a folder.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

TEST(SystemStorage, OnlyRowsWhoseFolderExistsAppear) {
  test::FixtureTree root("system");
  EXPECT_TRUE(systemStorageRows(locationsIn(root)).empty());
  // One of a row's places is enough for it to appear: here the journal under run without the one
  // under var, and the user's flatpak folder without the machine's.
  root.folder("run/log/journal");
  root.folder("home/.local/share/flatpak");
  const auto rows = systemStorageRows(locationsIn(root));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, "journal");
  EXPECT_EQ(rows[1].id, "flatpak");
  EXPECT_EQ(rows[1].command, "flatpak uninstall --unused");
  for (const auto& row : rows) {
    // The folders exist but are empty, which is a known size of zero and so no issue.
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
  // In the order the rows must have. The journal adds up its two places, and the apt row includes
  // the lock file, as it measures the folder and not only the packages.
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

// Runs the same test for each of the two places where snaps may be mounted; the snap files
// themselves stay in var/lib/snapd/snaps in both.
class SnapMounts : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(SystemStorage, SnapMounts, ::testing::Values("snap", "var/lib/snapd/snap"));

TEST_P(SnapMounts, SnapCountsOnlyRevisionsOtherThanEachSnapsCurrentOne) {
  test::FixtureTree root("system");
  const std::string mounts = GetParam();
  const std::string old1 = root.file("var/lib/snapd/snaps/firefox_4100.snap", std::string(60'000, 's'));
  root.file("var/lib/snapd/snaps/firefox_4200.snap", std::string(90'000, 's'));
  const std::string old2 = root.file("var/lib/snapd/snaps/core22_1000.snap", std::string(40'000, 's'));
  root.file("var/lib/snapd/snaps/core22_1122.snap", std::string(70'000, 's'));
  // A second instance of a snap: its name holds "_", and this revision is its current one.
  root.file("var/lib/snapd/snaps/firefox_work_4100.snap", std::string(60'000, 's'));
  // A folder among the snap files is not a revision and must not be counted or make the row fail.
  root.folder("var/lib/snapd/snaps/partial");
  // The link's target is the number of the current revision. No such folder exists here, so the
  // number has to come from the link's text and not from following it.
  root.link(mounts + "/firefox/current", "4200");
  root.link(mounts + "/firefox_work/current", "4100");
  root.link(mounts + "/core22/current", "1122");

  auto disabled = disabledSnapRevisions(locationsIn(root));
  ASSERT_TRUE(disabled);
  // For firefox 4200 is current, so 4100 is left over, and for core22 1000 is. The name
  // firefox_work_4100 must be split at its last underscore; split at the first, it would be taken
  // for a revision of firefox. Results are in name order, although firefox was written first.
  ASSERT_EQ(disabled->size(), 2u);
  EXPECT_EQ((*disabled)[0].name, "core22");
  EXPECT_EQ((*disabled)[1].revision, "4100");
  const auto rows = systemStorageRows(locationsIn(root));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size, allocatedOf(old1) + allocatedOf(old2));
  // One command for each revision, in the same order and separated by line breaks.
  EXPECT_EQ(rows[0].command, "sudo snap remove core22 --revision=1000\nsudo snap remove firefox --revision=4100");

  EXPECT_TRUE(existence(old1).exists) << "measuring moves nothing";

  // A snap whose current revision cannot be read counts nothing, and says why.
  root.file("var/lib/snapd/snaps/vlc_12.snap", "v");
  EXPECT_FALSE(disabledSnapRevisions(locationsIn(root)));
  const auto unknown = systemStorageRows(locationsIn(root));
  EXPECT_EQ(unknown[0].size, -1);
  EXPECT_EQ(unknown[0].issue, std::string(sentences::snapCurrentUnknown));
}

TEST(SystemStorage, FilesLinkedFromSeveralPlacesCountOnce) {
  test::FixtureTree root("system");
  // Flatpak links each file of its repository into the installed apps; a file the user's
  // installation shares with the machine's is one file too.
  const std::string object = root.file("var/lib/flatpak/repo/objects/3f/a1b2.file", std::string(40'000, 'o'));
  root.hardLink("var/lib/flatpak/app/org.example.Tool/x86_64/stable/active/files/bin/tool",
                "var/lib/flatpak/repo/objects/3f/a1b2.file");
  root.hardLink("var/lib/flatpak/runtime/org.example.Platform/x86_64/23/active/files/lib/tool",
                "var/lib/flatpak/repo/objects/3f/a1b2.file");
  root.hardLink("home/.local/share/flatpak/app/org.example.Tool/current/files/bin/tool",
                "var/lib/flatpak/repo/objects/3f/a1b2.file");
  const std::string single = root.file("home/.local/share/flatpak/repo/config", std::string(9'000, 'c'));
  const auto rows = systemStorageRows(locationsIn(root));
  ASSERT_EQ(rows.size(), 1u);
  // The object has four names over two installations but takes its blocks once. Counting by path
  // would give four times its size, and counting once per installation would give twice.
  EXPECT_EQ(rows[0].size, allocatedOf(object) + allocatedOf(single));
  EXPECT_FALSE(rows[0].atLeast);
}

// Root reads everything, so the permissions are made to apply to the test's own threads.
TEST(SystemStorage, AFolderThatCannotBeReadSaysSoRatherThanZero) {
  test::FixtureTree root("system");
  const std::string deb = root.file("var/cache/apt/archives/tool_1.0_amd64.deb", std::string(50'000, 'd'));
  root.file("var/cache/apt/archives/partial/next.deb", std::string(10'000, 'd'));
  root.file("var/log/journal/abc/system.journal", std::string(20'000, 'j'));
  const std::string partial = root.path("var/cache/apt/archives/partial");  // _apt's own on Debian
  const std::string journal = root.path("var/log/journal");
  // Filled inside the block below, and checked only after the modes are back. A failed ASSERT
  // leaves the test at once and would otherwise leave both folders unreadable.
  std::vector<SystemStorageRow> rows;
  bool partialReadable = true;
  bool journalReadable = true;
  ::chmod(partial.c_str(), 0);
  ::chmod(journal.c_str(), 0);
  {
    test::PermissionsApply permissions;
    // Proves that the modes really apply to this thread. Without that, a run as root could read
    // everything and the test would not show what it claims.
    partialReadable = readable(partial);
    journalReadable = readable(journal);
    rows = systemStorageRows(locationsIn(root));
  }
  ::chmod(partial.c_str(), 0755);
  ::chmod(journal.c_str(), 0755);
  ASSERT_FALSE(partialReadable);
  ASSERT_FALSE(journalReadable);

  ASSERT_EQ(rows.size(), 2u);
  // The whole folder: no size at all, and a sentence saying why.
  EXPECT_EQ(rows[0].id, "journal");
  // The journal folder exists, so its row stays, but zero would wrongly say that it holds nothing.
  EXPECT_EQ(rows[0].size, -1);
  EXPECT_EQ(rows[0].issue, std::string(sentences::systemFolderUnreadable));
  // A folder inside: what could be read, as a lower bound, and a sentence saying so.
  EXPECT_EQ(rows[1].id, "apt");
  // Only the package outside the unreadable folder is in the sum; the 10,000 bytes in partial are
  // missing, which is why the size is marked as a lower bound.
  EXPECT_EQ(rows[1].size, allocatedOf(deb));
  EXPECT_TRUE(rows[1].atLeast);
  EXPECT_EQ(rows[1].issue, std::string(sentences::systemFolderPartlyUnreadable));
}

}  // namespace
}  // namespace orvane
