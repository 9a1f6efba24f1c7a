#include "safety/protection.h"

#include <gtest/gtest.h>

#include "core/file_system.h"
#include "core/locations.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

const std::string kMain = "This is one of your Mac's main folders.";
const std::string kSystem = "This belongs to macOS.";
const std::string kOutside = "It's outside your home folder and your drives.";
const std::string kXcode = "Orvane won't remove Xcode or itself.";

std::string inside(const std::string& component) {
  return "It's inside \u201C" + component + "\u201D, which holds keys, passwords or version history.";
}
std::string secret(const std::string& name) {
  return "\u201C" + name + "\u201D looks like a signing key, password file or Xcode project.";
}

struct Case {
  std::string path;
  std::optional<std::string> reason;
};

void expectReasons(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(protectionReason(c.path), c.reason) << c.path;
}

TEST(Protection, MainFoldersInAnyLetterCase) {
  const std::string home = homePath();
  expectReasons({
      {home, kMain},
      {home + "/", kMain},
      {home + "/Downloads", kMain},
      {home + "/DOWNLOADS", kMain},
      {home + "/Library/Application Support", kMain},
      {home + "/.local/share", kMain},
      {"/Volumes", kMain},
      {"/tmp", kMain},
      {"/", kMain},
      {"/home", kMain},
      {"/media/" + userName(), kMain},
      {"/run/media/" + userName(), kMain},
      {"/mnt", kMain},
      {"/boot", kMain},
      {trashFolder(), kMain},
      {home + "/Projects/..", kMain},
  });
}

TEST(Protection, SensitiveFoldersProtectTheirWholeSubtree) {
  const std::string home = homePath();
  expectReasons({
      {home + "/Projects/app/.git/objects", inside(".git")},
      {home + "/Projects/app/.GIT", inside(".GIT")},
      {home + "/Library/Mobile Documents/notes.txt", inside("Mobile Documents")},
      {home + "/.ssh/id_rsa", inside(".ssh")},
      {home + "/work/.aws/config", inside(".aws")},
      {home + "/.local/share/Trash/files/old.txt", inside("Trash")},
      {"/media/stick/.Trash-1000/files/x", inside(".Trash-1000")},
      {"/media/stick/.Trash-abc/x", std::nullopt},
  });
}

TEST(Protection, KeysPasswordFilesAndXcodeProjectsByName) {
  const std::string dir = homePath() + "/work/";
  expectReasons({
      {dir + "Cert.P12", secret("Cert.P12")},
      {dir + "App.xcodeproj", secret("App.xcodeproj")},
      {dir + "release.keystore", secret("release.keystore")},
      {dir + "GOOGLESERVICE-INFO.PLIST", secret("GOOGLESERVICE-INFO.PLIST")},
      {dir + ".env", secret(".env")},
      {dir + ".env.staging", secret(".env.staging")},
      {dir + ".environment", std::nullopt},
      {dir + "id_rsa.pub", std::nullopt},
      {homePath() + "/Downloads/installer.dmg", std::nullopt},
  });
}

TEST(Protection, SystemPlacesAndEverythingOutsideTheAllowedAreas) {
  expectReasons({
      {"/usr/bin/ls", kSystem},
      {"/etc/hosts", kSystem},
      {"/var/log", kSystem},
      {"/opt/tool", kSystem},
      {"/private/tmp/x", kSystem},
      {"/Users/Shared/x", kOutside},
      {"/srv/www", kOutside},
      {"/tmp/x", kOutside},
      {"/media/stick/photos", std::nullopt},
      {"/mnt/disk/old", std::nullopt},
      {"/Applications/Xcode-beta.app", kXcode},
      {"/Applications/Xcode", kXcode},
      {"/Applications/Other.app", std::nullopt},
  });
}

TEST(Protection, ALocationIsJudgedByWhereItsLinksLead) {
  FixtureTree tree;
  tree.link("tmp", "/private/tmp");
  tree.link("keys", homePath() + "/.ssh");
  tree.link("system", "/etc");
  expectReasons({
      {tree.path("tmp/x"), kSystem},
      {tree.path("keys/id_ed25519"), inside(".ssh")},
      {tree.path("system/hosts"), kSystem},
      {tree.path("plain.txt"), std::nullopt},
  });
}

TEST(Protection, AMountedFileSystemIsAWholeDrive) {
  for (const char* mount : {"/dev/shm", "/dev/pts", "/sys/fs/cgroup"}) {
    if (isVolume(mount) != true) continue;
    EXPECT_EQ(protectionReason(mount), "This is a whole drive.") << mount;
    return;
  }
  GTEST_SKIP() << "no mounted file system outside the main folders to test with";
}

TEST(Protection, UnusualNamesGetADefinedAnswer) {
  const std::string dir = homePath() + "/work/";
  expectReasons({
      {dir + "bad\xFF\xFEname", std::nullopt},
      {dir + "line\nbreak", std::nullopt},
      {dir + "-rf", std::nullopt},
      {dir + std::string(5000, 'x'), std::nullopt},
      {dir + "bad\xFF/.git/x", inside(".git")},
  });
}

}  // namespace
}  // namespace orvane
