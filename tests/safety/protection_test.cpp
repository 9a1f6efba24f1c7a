/*
 * Pins down which paths are protected and with which sentence. Some tests ask about the real home
 * and system folders through expectReasons, which calls protectionReason with the path alone.
 * Others fill a ProtectionPlaces by hand, turn it into tables with buildProtectionTables and pass
 * those along with pathForms of the path, so the answer follows a fixture home instead of the real
 * one. Links and user-dirs files are put on disk before the tables are built.
 */
#include "safety/protection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/file_descriptor.h"

#include "core/file_system.h"
#include "core/locations.h"
#include "safety/protection_tables.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;
namespace fs = std::filesystem;

// These are the bare reasons. The descriptions shown to the user put "Protected. " in front, which
// is not part of what protectionReason returns.
const std::string kMain = "This is one of your computer's main folders.";
const std::string kSystem = "This belongs to the system.";
const std::string kOutside = "It's outside your home folder and your drives.";
const std::string kXcode = "Orvane won't remove Xcode or itself.";

std::string inside(const std::string& component) {
  return "It's inside \u201C" + component + "\u201D, which holds keys, passwords or version history.";
}
std::string secret(const std::string& name) {
  return "\u201C" + name + "\u201D looks like a signing key, password file or Xcode project.";
}

// An empty reason means that no rule protects the path.
struct Case {
  std::string path;
  std::optional<std::string> reason;
};

void expectReasons(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(protectionReason(c.path), c.reason) << c.path;
}

// Only the folder itself gets this sentence; what lies below it is judged by other rules. A
// trailing slash and a ".." are folded away first, so "Projects/.." below the home counts as the
// home.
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
      {home + "/Videos", kMain},
      {home + "/Templates", kMain},
      {home + "/.cache", kMain},
      {databaseHomePath(), kMain},
      {databaseHomePath() + "/Documents", kMain},
  });
}

// The named folder is protected along with everything below it, at any depth. Names match as whole
// components, and a per-user trash needs digits after the dash: .Trash-1000 matches, .Trash-abc
// does not.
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

// Here the entry's own name decides, wherever it lies. The near misses mark the edges: .env and
// .env.staging match but .environment does not, and the public half id_rsa.pub stays free.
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

// A path can change its reason one level down: /tmp itself is a main folder, but /tmp/x is merely
// outside the allowed areas. Drives below /media and /mnt are allowed, as are other apps in
// /Applications.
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
      {processHome(), kXcode},
      {processHome() + "/Library/Logs/Orvane.log", kXcode},
      {settingsFolder(), kXcode},
  });
}

// A fixture user: the real home (the user database's) inside a wrong $HOME one level up, with
// its own user folders, a linked ~/.ssh and XDG folders set elsewhere.
TEST(Protection, LinuxUserFoldersStoresAndOwnFoldersOfBothHomes) {
  FixtureTree tree{"user"};
  // The second home lies inside the first, so a rule that looked only at one of them would fail
  // the rows for the other.
  const std::string wrong = tree.root();
  const std::string home = tree.path("ann");
  // The file lies in ann/.config although configHome points elsewhere, and $HOME in it stands for
  // each home, so both ann/Bilder and Bilder in the outer home are expected as main folders. An
  // absolute value such as /srv/music counts outside any home. The relative value for videos
  // leaves the default Videos folder protected.
  tree.file("ann/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
            "XDG_MUSIC_DIR=\"/srv/music\"\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
            "XDG_DESKTOP_DIR=\"$HOME\"\n"
            "XDG_VIDEOS_DIR=relative\n");
  // Nothing in the path vault/known_hosts mentions .ssh; only the link leads there. The row for it
  // still expects the reason to name .ssh, and the one for profiles to name .mozilla.
  tree.folder("vault");
  tree.link("ann/.ssh", tree.path("vault"));
  tree.folder("profiles");
  tree.link("ann/.mozilla", tree.path("profiles"));
  tree.folder("ann/.password-store");
  const std::string data = tree.path("xdg/data");
  const std::string config = tree.path("xdg/config");
  // Designated initializers must follow the order in which the struct declares its fields, so a
  // new entry cannot be put just anywhere.
  ProtectionPlaces places{
      .homes = {wrong, home},
      .dataHome = data,
      .configHome = config,
      .cacheHome = tree.path("xdg/cache"),
      .stateHome = tree.path("xdg/state"),
      .trash = data + "/Trash",
      .userName = "ann",
      .ownFolders = {data + "/orvane", config + "/orvane"},
      .ownBundle = home + "/apps/orvane",
  };
  const ProtectionTables tables = buildProtectionTables(places);
  // Rows such as orvane-other, orvane-old and .password-storage begin with a protected name but
  // are different folders. They catch a comparison by plain text prefix that ignores where a
  // component ends.
  const struct {
    std::string path;
    std::optional<std::string> reason;
  } cases[] = {
      {home, kMain},
      {home + "/Bilder", kMain},
      {home + "/Dokumente", kMain},
      {home + "/Templates", kMain},
      {home + "/Videos", kMain},
      {home + "/Pictures", kMain},
      {home + "/Documents", kMain},
      {wrong + "/Bilder", kMain},
      {wrong + "/Documents", kMain},
      {"/srv/music", kMain},
      {home + "/.cache", kMain},
      {home + "/.local/state", kMain},
      {home + "/.var/app", kMain},
      {home + "/snap", kMain},
      {tree.path("xdg/cache"), kMain},
      {tree.path("xdg/state"), kMain},
      {"/media/ann", kMain},
      {home + "/Bilder/2024/beach.jpg", std::nullopt},
      {home + "/Desktop/notes.txt", std::nullopt},
      {home + "/.local/share/keyrings/login.keyring", inside("keyrings")},
      {home + "/.local/share/kwalletd", inside("kwalletd")},
      {data + "/keyrings/login.keyring", inside("keyrings")},
      {home + "/.password-store/mail.gpg", inside(".password-store")},
      {home + "/.pki/nssdb", inside(".pki")},
      {tree.path("profiles/default/cookies.sqlite"), inside(".mozilla")},
      {home + "/.thunderbird/x", inside(".thunderbird")},
      {home + "/.config/google-chrome/Default", inside("google-chrome")},
      {config + "/chromium/Default", inside("chromium")},
      {home + "/.config/BraveSoftware", inside("BraveSoftware")},
      {home + "/.config/microsoft-edge/x", inside("microsoft-edge")},
      {wrong + "/.pki", inside(".pki")},
      {tree.path("vault/known_hosts"), inside(".ssh")},
      {home + "/.ssh/config", inside(".ssh")},
      {home + "/.password-storage", std::nullopt},
      {home + "/work/.git-credentials", secret(".git-credentials")},
      {home + "/.pgpass", secret(".pgpass")},
      {data + "/Trash/files/old.txt", inside("Trash")},
      {data + "/orvane", kXcode},
      {data + "/orvane/Library/Logs/Orvane.log", kXcode},
      {config + "/orvane/orvane.conf", kXcode},
      {data + "/orvane-other/x", std::nullopt},
      {home + "/.local/share/orvane-old", std::nullopt},
      {home + "/apps/orvane/orvane-cli", kXcode},
      {home + "/apps/orvane", kXcode},
      {home + "/apps/orvane-old/orvane-cli", std::nullopt},
      {tree.path("elsewhere/x"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(protectionReason(pathForms(c.path), tables), c.reason) << c.path;
}

// A damaged user-dirs.dirs reads as absent: the default folders stand, and nothing hangs or
// aborts. A link to a sound file (a dotfile manager's) is read like the file.
TEST(Protection, ADamagedUserDirsFileLeavesTheDefaultFolders) {
  // The moved Templates folder shows whether the file was read: if so, Vorlagen is protected and
  // Templates is not; if not, it is the other way round.
  const std::string written = "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n";
  const struct {
    const char* shape;
    // Puts the shape at the given path, which must still be free. A failed ASSERT inside such a
    // lambda leaves only the lambda, so the checks after it still run for that shape.
    std::function<void(FixtureTree&, const std::string&)> make;
    bool read;
  } cases[] = {
      {"a FIFO", [](FixtureTree&, const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
      {"a link to /dev/zero", [](FixtureTree&, const std::string& file) { fs::create_symlink("/dev/zero", file); }, false},
      {"a huge sparse file",
       [](FixtureTree&, const std::string& file) {
         FileDescriptor sparse{::open(file.c_str(), O_WRONLY | O_CREAT, 0600)};
         // Sets the length to 8 GiB (8 times 2^30 bytes) without writing any data. The LL suffix
         // matters, because the result, 2^33, does not fit in a 32-bit int.
         ASSERT_EQ(::ftruncate(sparse.fd, 8LL << 30), 0);
       },
       false},
      {"a folder", [](FixtureTree&, const std::string& file) { fs::create_directory(file); }, false},
      {"a link to a sound file",
       [&written](FixtureTree& tree, const std::string& file) {
         tree.file("dotfiles/user-dirs.dirs", written);
         fs::create_symlink(tree.path("dotfiles/user-dirs.dirs"), file);
       },
       true},
  };
  for (const auto& c : cases) {
    // Each shape gets a tree of its own, since mkfifo and create_symlink fail when the name is
    // already taken.
    FixtureTree tree{"user"};
    const std::string home = tree.path("ann");
    tree.folder("ann/.config");
    c.make(tree, home + "/.config/user-dirs.dirs");
    ProtectionPlaces places;
    places.homes = {home};
    places.configHome = home + "/.config";
    places.trash = home + "/.local/share/Trash";
    const ProtectionTables tables = buildProtectionTables(places);
    // Documents is not mentioned in the file, so it must stay protected whether or not the file
    // could be read.
    EXPECT_EQ(protectionReason(pathForms(home + "/Documents"), tables), kMain) << c.shape;
    EXPECT_EQ(protectionReason(pathForms(home + "/Vorlagen"), tables), c.read ? std::optional(kMain) : std::nullopt)
        << c.shape;
    EXPECT_EQ(protectionReason(pathForms(home + "/Templates"), tables), c.read ? std::nullopt : std::optional(kMain))
        << c.shape;
  }
}

// Taken literally, a home of "/" would put the whole file system inside the home and so allow it.
// Both "/" and the empty string must therefore add no allowed area, and /Desktop must not become a
// main folder.
TEST(Protection, AHomeOfTheRootFolderAllowsNothing) {
  ProtectionPlaces places;
  places.homes = {"/", ""};
  places.trash = "/nowhere/Trash";
  const ProtectionTables tables = buildProtectionTables(places);
  EXPECT_EQ(protectionReason(pathForms("/srv/www/site"), tables), kOutside);
  EXPECT_EQ(protectionReason(pathForms("/Desktop"), tables), kOutside);
}

// Every path here lies in the fixture tree, where plain.txt is free, so the other answers can only
// come from the link targets.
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
    // Anything but a clear yes moves on to the next candidate. The first real mount found ends the
    // test, and with none the test is skipped, not passed.
    if (isVolume(mount) != true) continue;
    EXPECT_EQ(protectionReason(mount), "This is a whole drive.") << mount;
    return;
  }
  GTEST_SKIP() << "no mounted file system outside the main folders to test with";
}

// Names are bytes, not necessarily valid UTF-8, and 5000 characters exceed the 255 bytes that
// common file systems allow for a name. Such input must still get an answer, and odd bytes early
// in a path must not hide a .git further on.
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
