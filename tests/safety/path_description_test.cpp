/*
 * Checks the verdict and the sentence that describePath gives for a table of paths. The test first
 * sets up two fixture trees below the real home folder, one in Downloads and one in Xcode's
 * UserData, then passes rows to expectDescriptions, which compares both fields and prints the path
 * on a mismatch. Rows for fixture entries sit beside rows whose paths are only spelled out, so
 * many answers rest on the path text alone.
 */
#include "safety/path_description.h"

#include <gtest/gtest.h>

#include "core/locations.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

// isDirectory goes straight to describePath, so a row can call "unpacked.zip" a folder although
// the test never creates it.
struct Case {
  std::string path;
  bool isDirectory;
  Verdict verdict;
  std::string what;
};

void expectDescriptions(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    Info info = describePath(c.path, c.isDirectory);
    EXPECT_EQ(info.verdict, c.verdict) << c.path;
    EXPECT_EQ(info.what, c.what) << c.path;
  }
}

// The sentences are compared whole, so a change of wording in the described text has to be made
// here as well.
const std::string kDownloads = "Things you downloaded. Installers and zips are usually safe once used.";
const std::string kInstaller = "An installer or download. Review whether you still need the original download.";
const std::string kFile = "A file. Check what it is before deleting.";
const std::string kFolder = "Not a known folder. Open it to look inside.";
const std::string kProject = "A code project. Keep it \u2014 the Build Files tab finds recognized generated folders inside.";

TEST(DescribePath, FollowsTheStepsInOrder) {
  const std::string home = homeFolder();
  FixtureTree downloads{"dl", home + "/Downloads"};
  downloads.file("app/package.json");
  downloads.folder("app/node_modules");
  // This folder holds a .git, yet its row expects the Downloads sentence, while withProject,
  // outside Downloads, expects the project one.
  downloads.file("project/.git/HEAD");
  FixtureTree userData{"ud", home + "/Library/Developer/Xcode/UserData"};
  userData.folder("Themes");
  userData.file("withProject/Package.swift");

  // Several rows only make sense as pairs. Installer.DMG below Downloads is safe, but
  // Installer.dmg on the Desktop is just an unknown file; node_modules in Downloads gets its own
  // sentence instead of the Downloads one.
  expectDescriptions({
      {home + "/.ssh/id_rsa", false, Verdict::keep,
       "Protected. It's inside \u201C.ssh\u201D, which holds keys, passwords or version history."},
      {home + "/Downloads", true, Verdict::keep, "Protected. This is one of your computer's main folders."},
      {home, true, Verdict::keep, "Protected. This is one of your computer's main folders."},
      {downloads.path("app/node_modules"), true, Verdict::safe,
       "Recognized dependency folder. Reinstalling requires working package sources; local changes may be lost."},
      {downloads.path("deep/er/Installer.DMG"), false, Verdict::safe, kInstaller},
      {downloads.path("unpacked.zip"), true, Verdict::safe, kInstaller},
      {home + "/Desktop/Installer.dmg", false, Verdict::unknown, kFile},
      {downloads.path("project"), true, Verdict::caution, kDownloads},
      {home + "/Applications/Editor.app", true, Verdict::caution, "An app. Delete only if you don't use it."},
      {home + "/Work/Shipping.xcarchive", true, Verdict::keep,
       "Protected. \u201CShipping.xcarchive\u201D looks like a signing key, password file or Xcode project."},
      {userData.path("Themes"), true, Verdict::unknown, kFolder},
      {userData.path("withProject"), true, Verdict::keep, kProject},
      {home + "/Library/Developer/Xcode/UserData/Previews/x", true, Verdict::safe,
       "SwiftUI preview leftovers. Rebuilt when you open a preview."},
      {home + "/.cache/huggingface/hub", true, Verdict::caution,
       "Downloaded AI models (Hugging Face). Local-AI apps may use these; they can be re-downloaded."},
      {home + "/.cache/pip", true, Verdict::safe,
       "Tool-managed data. Inspect contents; folder names do not establish that files are disposable."},
      {home + "/.android/debug.keystore", false, Verdict::keep,
       "Protected. \u201Cdebug.keystore\u201D looks like a signing key, password file or Xcode project."},
      {home + "/.android/cache", true, Verdict::caution,
       "Android tools. Keep the 'keystore' files \u2014 they sign your apps."},
      {home + "/notes.txt", false, Verdict::unknown, kFile},
  });
}

}  // namespace
}  // namespace orvane
