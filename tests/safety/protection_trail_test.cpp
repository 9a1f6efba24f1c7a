/*
 * Holds the step-by-step protection check of a folder walk to the same answers as a check of each
 * whole path. A ProtectionTrail carries what is known about a folder, child() extends it by one
 * name, and reason() gives the answer for the entry reached. compareEveryEntry does this for a
 * whole tree and compares with fullCheck. The fixture builds one home, the tables for it and a
 * grant in the process-wide GrantedPaths, which has to be cleared again after each test.
 */
#include "safety/protection_trail.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/directory.h"
#include "core/file_system.h"
#include "safety/mount_boundary.h"
#include "support/bind_mount.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

// The full check of one entry, from its whole forms: what the trail must match.
std::optional<std::string> fullCheck(const PathForms& forms, const ProtectionTables& tables) {
  // The mount boundary is asked first, so its sentence wins when an entry is both beyond a mount
  // and protected by name. The trail has to keep the same order.
  if (auto beyond = mountBoundaryReason(forms.resolved)) return beyond;
  return protectionReason(forms, tables, VolumeFact::ask);
}

// Walks everything below `start` (links are entries, never followed), judging each entry from
// its folder's trail as a review walk does and from scratch, and returns every entry's answer.
std::map<std::string, std::optional<std::string>> compareEveryEntry(const std::string& start,
                                                                    const ProtectionTables& tables) {
  std::map<std::string, std::optional<std::string>> answers;
  // What a folder hands to its children. resolvedPath lets a child's resolved form be joined
  // without another look at the disk, and volume is the folder's own mount state, which child()
  // takes.
  struct Step {
    std::string path;
    std::string resolvedPath;
    ProtectionTrail trail;
    VolumeFact volume;
  };
  const PathForms startForms = pathForms(start);
  // The start folder has no parent trail, so its trail is made from the whole path. It has to
  // exist, because its mount state is read from its stat.
  std::vector<Step> folders{{start, startForms.resolved, ProtectionTrail::of(startForms, tables),
                             volumeFact(statPath(start)->isMountRoot)}};
  while (!folders.empty()) {
    // Moved out before pop_back destroys the element. A reference would not do, as the push_back
    // further down can move the vector's storage.
    Step folder = std::move(folders.back());
    folders.pop_back();
    auto entries = listFolder(folder.path);
    // A folder that cannot be listed is passed over without a failure. A test that relies on its
    // contents must check that the entries are among the answers.
    if (!entries) continue;
    for (const DirEntry& entry : entries.value()) {
      PathForms forms{appendComponent(folder.path, entry.name), {}};
      auto stat = statPath(forms.standardized);
      EXPECT_TRUE(stat.ok()) << forms.standardized;
      if (!stat) continue;
      const bool isLink = stat->type() == EntryType::symlink;
      // A plain entry lies in its folder's resolved path, so joining the name is enough. A link
      // can lead anywhere: Projects/keys resolves to elsewhere/gpg.
      forms.resolved = isLink ? resolved(forms.standardized) : appendComponent(folder.resolvedPath, entry.name);
      const VolumeFact volume = volumeFact(stat->isMountRoot);
      // For the same reason a link cannot build on its folder's trail, which describes another
      // place, and starts a new one from its whole forms.
      ProtectionTrail trail =
          isLink ? ProtectionTrail::of(forms, tables) : folder.trail.child(forms, entry.name, folder.volume);

      const auto expected = fullCheck(pathForms(forms.standardized), tables);
      // The volume fact comes from the stat above, as in a walk, while the full check finds it out
      // by itself.
      EXPECT_EQ(trail.reason(forms, volume), expected) << forms.standardized;
      // A trail started at the entry itself must agree too, so an answer cannot depend on where
      // the walk began.
      EXPECT_EQ(ProtectionTrail::of(forms, tables).reason(forms, VolumeFact::ask), expected) << forms.standardized;
      answers[forms.standardized] = expected;
      // The stat describes the link and not its target, so linked folders are never entered.
      // Without this, Projects/Home, which points back to the home, would keep the walk going
      // round.
      if (stat->type() == EntryType::directory)
        folders.push_back({forms.standardized, forms.resolved, std::move(trail), volume});
    }
  }
  return answers;
}

std::string inside(const std::string& component) {
  return "It's inside \u201C" + component + "\u201D, which holds keys, passwords or version history.";
}
std::string secret(const std::string& name) {
  return "\u201C" + name + "\u201D looks like a signing key, password file or Xcode project.";
}
const std::string kMain = "This is one of your computer's main folders.";
const std::string kSystem = "This belongs to the system.";
const std::string kXcode = "Orvane won't remove Xcode or itself.";

// A home folder with main folders in other letter cases, sensitive names at every depth,
// credential stores and links into them, the trash, the program's own folders, non-ASCII
// names (a Kelvin sign lower-cases to "k") and links that lead out, loop or dangle.
class ProtectionTrailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file :
         {"Projects/app/src/main/java/com/example/Widget.java", "Projects/app/.GIT/objects/ab/cd",
          "Projects/app/node_modules/pkg/lib/deep/deeper/.Env.Local", "Projects/app/node_modules/pkg/CERT.P12",
          "Projects/app/build/Keychains/login.db", "Projects/a/b/c/d/e/f/g/h/i/j/k/.Trash-1000/files/x",
          "Projects/a/b/c/d/e/f/g/h/i/j/k/.trash-12x/x", "Projects/\u212Aeychains/item",
          "Projects/\xC3\x84rger/\xff\xfe/notes.txt", "DOCUMENTS/report.txt", "downloads/file.iso",
          ".local/share/Trash/files/old/inner.txt", ".local/share/Trash/info/old.trashinfo",
          ".local/share/orvane/Library/Logs/Orvane.log", ".config/orvane/orvane.conf",
          ".password-store/mail.gpg", ".config/chromium/Default/Cookies", "elsewhere/gpg/pubring.kbx",
          "Projects/app/.ssh-not/id_rsa", "Projects/app/build/orvane/orvane-cli", "Library/Application Support/App/data"})
      tree.file(std::string("home/") + file, "x");
    // Two links in a row: Projects/keys leads to .gnupg, which leads to elsewhere/gpg. The files
    // there must be protected under the name .gnupg, even when reached by their plain path.
    tree.link("home/.gnupg", tree.path("home/elsewhere/gpg"));
    tree.link("home/Projects/keys", "../.gnupg");
    tree.link("home/Projects/app/sys", "/etc");
    // The first of these links points to itself and the second to nothing, so neither has a target
    // to resolve to. The comparison still needs an answer for both.
    tree.link("home/Projects/app/loop", "loop");
    tree.link("home/Projects/app/gone", "nothing/here");
    tree.link("home/Projects/app/bin", "/usr/bin");
    tree.link("home/Projects/trash", "../.local/share/Trash/files");
    tree.link("home/Projects/store", "../.password-store");
    tree.link("home/Projects/docs", "../DOCUMENTS");
    tree.link("home/Projects/Home", "..");
    home = tree.path("home");
    const std::string data = home + "/.local/share", config = home + "/.config";
    // Built only after the links exist, because the place a credential store really lies in is
    // known only through them.
    tables = buildProtectionTables(ProtectionPlaces{
        .homes = {home},
        .dataHome = data,
        .configHome = config,
        .cacheHome = home + "/.cache",
        .stateHome = home + "/.local/state",
        .trash = data + "/Trash",
        .userName = "ann",
        .ownFolders = {data + "/orvane", config + "/orvane"},
        .ownBundle = home + "/Projects/app/build/orvane",
    });
    GrantedPaths::shared().replace({home});
  }
  void TearDown() override { GrantedPaths::shared().replace({}); }

  FixtureTree tree{"trail"};
  std::string home;
  // Optional because the tables need the fixture's paths, which are ready only in SetUp.
  std::optional<ProtectionTables> tables;
};

TEST_F(ProtectionTrailTest, EveryEntryGetsTheFullChecksAnswer) {
  // The walk compares the two checks only with each other, so a mistake they share would go
  // unnoticed. The samples below fix the actual answers, for links by target: sys leads to /etc, a
  // main folder, and bin to /usr/bin, which belongs to the system.
  auto answers = compareEveryEntry(home, *tables);
  // The fixture must reach every kind of answer, or the comparison proves little.
  const std::map<std::string, std::optional<std::string>> samples{
      {home + "/DOCUMENTS", kMain},
      {home + "/downloads", kMain},
      {home + "/Projects/app/src/main/java/com/example/Widget.java", std::nullopt},
      {home + "/Projects/app/.GIT/objects/ab", inside(".GIT")},
      {home + "/Projects/app/node_modules/pkg/lib/deep/deeper/.Env.Local", secret(".Env.Local")},
      {home + "/Projects/app/node_modules/pkg/CERT.P12", secret("CERT.P12")},
      {home + "/Projects/app/build/Keychains/login.db", inside("Keychains")},
      {home + "/Projects/a/b/c/d/e/f/g/h/i/j/k/.Trash-1000/files/x", inside(".Trash-1000")},
      {home + "/Projects/a/b/c/d/e/f/g/h/i/j/k/.trash-12x/x", std::nullopt},
      {home + "/Projects/\u212Aeychains/item", inside("\u212Aeychains")},
      {home + "/Projects/\xC3\x84rger/\xff\xfe/notes.txt", std::nullopt},
      {home + "/.local/share/Trash", kMain},
      {home + "/.local/share/Trash/files/old/inner.txt", inside("Trash")},
      {home + "/.local/share/orvane/Library", kXcode},
      {home + "/.password-store/mail.gpg", inside(".password-store")},
      {home + "/.config/chromium/Default", inside("chromium")},
      {home + "/elsewhere/gpg/pubring.kbx", inside(".gnupg")},
      {home + "/Projects/keys", inside(".gnupg")},
      {home + "/Projects/app/sys", kMain},
      {home + "/Projects/app/bin", kSystem},
      {home + "/Projects/app/build/orvane", kXcode},
      {home + "/Projects/app/.ssh-not/id_rsa", secret("id_rsa")},
      {home + "/Projects/trash", inside("Trash")},
      {home + "/Projects/store", inside(".password-store")},
      {home + "/Projects/docs", kMain},
      {home + "/Projects/Home", kMain},
      {home + "/Library/Application Support", kMain},
  };
  for (const auto& [path, reason] : samples) {
    // Must stop the test here, as at() throws for a path the walk did not reach.
    ASSERT_TRUE(answers.contains(path)) << path;
    EXPECT_EQ(answers.at(path), reason) << path;
  }
}

TEST_F(ProtectionTrailTest, FromTheRootOfTheFileSystemDown) {
  // Seeded at "/" itself, so every rule that looks at the start of a path is crossed on the way.
  ProtectionTrail trail = ProtectionTrail::of(pathForms("/"), *tables);
  // Starts empty, not as "/", so that appending a slash and a name gives "/home" and not "//home".
  std::string path;
  forEachPathName(home + "/Projects/app/.GIT/objects", [&](std::string_view name) {
    path.append("/").append(name);
    const PathForms forms = pathForms(path);
    // Each step builds on the one before, so a wrong state taken up near the root would show in
    // the later answers as well.
    trail = trail.child(forms, name, VolumeFact::ask);
    EXPECT_EQ(trail.reason(forms, VolumeFact::ask), fullCheck(forms, *tables)) << path;
    return true;
  });
}

TEST_F(ProtectionTrailTest, AcrossABindMountAndAGrantInsideIt) {
  FixtureTree outside("outside", test::testRoot());
  outside.file("inner/granted/file.txt", "x");
  outside.file("inner/other/file.txt", "x");
  const std::string mountPoint = tree.folder("home/Projects/mounted");
  // Declared after outside and therefore destroyed before it, so the mount object is gone by the
  // time its source tree is.
  test::BindMount bind(outside.root(), mountPoint);
  if (!bind.mounted()) GTEST_SKIP() << "a bind mount needs root and a mount namespace";
  // One grant covers the home around the mount, the other a folder inside it. Only the second
  // reaches past the mount point, so inner/other stays refused while inner/granted is free.
  GrantedPaths::shared().replace({home, mountPoint + "/inner/granted"});

  auto answers = compareEveryEntry(home, *tables);
  EXPECT_EQ(answers.at(mountPoint), "This is a whole drive.");
  EXPECT_EQ(answers.at(mountPoint + "/inner/other/file.txt"), sentences::mountedInsideGrant(mountPoint));
  EXPECT_EQ(answers.at(mountPoint + "/inner/granted/file.txt"), std::nullopt);
}

}  // namespace
}  // namespace orvane
