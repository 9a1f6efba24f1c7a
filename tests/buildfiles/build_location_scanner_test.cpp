/*
 * Scans folder trees laid out on disk with scanBuildLocation and checks which folders and archives
 * it reports, which ones it leaves closed, how it words problems and how often it opens cache
 * tags. A test builds its tree through the fixture, scans a folder in it and compares paths
 * relative to the tree's root. Two tests hold a scan against a second way to the same answer: four
 * threads against one, and the scanner against a plain recursive search. The granted paths are one
 * shared object that two tests replace midway, so the order of replacements and scans matters
 * there.
 */
#include "buildfiles/build_location_scanner.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "safety/build_recognition.h"
#include "safety/cache_tag.h"
#include "support/holding_process.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

class Scanner : public ::testing::Test {
 protected:
  // The fixture's clock keeps folders made a moment ago from counting as recently changed; the
  // test that wants them blocked passes systemClock() instead. An empty relative path scans the
  // whole tree.
  ScanResult scan(const std::string& relative, ScanOptions options = {}, std::stop_token stop = {}) {
    return scanBuildLocation(tree.path(relative), nullptr, granted.clock, stop, options);
  }
  // The + 1 drops the slash after the root, so each url must lie below the root: for the root
  // itself substr would throw. Being a set, the result ignores the order of the findings and would
  // hide a folder reported twice.
  std::set<std::string> found(const ScanResult& result) {
    std::set<std::string> urls;
    for (const auto& finding : result.findings) urls.insert(finding.url.substr(tree.root().size() + 1));
    return urls;
  }

  test::GrantedTree granted;
  // Refers into granted, so it has to be declared after it.
  test::FixtureTree& tree = granted.tree;
};

TEST_F(Scanner, FindsRecognisedFoldersAndArchivesWithoutEnteringThem) {
  tree.file("projects/web/package.json");
  tree.file("projects/web/node_modules/dep/package.json");
  tree.folder("projects/web/node_modules/dep/node_modules/inner");
  tree.folder("projects/web/dist");
  // No package.json stands beside this node_modules, so it is not reported. The dist inside it
  // does have one beside it and would show up if the folder were entered.
  tree.folder("projects/lonely/node_modules/pkg/dist");
  tree.file("projects/lonely/node_modules/pkg/package.json");
  // Library, .git and Tool.app each hold a project that would give a finding if the walk went in.
  tree.file("projects/Library/app/package.json");
  tree.folder("projects/Library/app/node_modules");
  tree.file("projects/.git/hooks/package.json");
  tree.folder("projects/.git/hooks/node_modules");
  // The ending counts in upper case too, and an archive needs no project file beside it.
  tree.folder("projects/ios/Release.XCARCHIVE/Products");
  tree.file("projects/Tool.app/Contents/package.json");
  tree.folder("projects/Tool.app/Contents/node_modules");
  tree.file("projects/android/build.gradle");
  tree.folder("projects/android/build/outputs");

  auto result = scan("projects");
  EXPECT_EQ(found(result), (std::set<std::string>{"projects/web/node_modules", "projects/web/dist",
                                                  "projects/ios/Release.XCARCHIVE", "projects/android/build"}));
  EXPECT_TRUE(result.issues.empty());
  for (const auto& finding : result.findings) {
    EXPECT_EQ(finding.location, tree.path("projects"));
    EXPECT_TRUE(finding.selectable) << finding.url;
    EXPECT_TRUE(finding.modified.has_value());
    // A finding that passed its inspection carries the size walk's answer; archives are walked later.
    EXPECT_EQ(finding.size, finding.isArchive ? -1 : allocatedSize(finding.url)) << finding.url;
    if (finding.isArchive) {
      EXPECT_EQ(finding.kind, "App Store archive");
      EXPECT_EQ(finding.verdict, Verdict::caution);
      EXPECT_EQ(finding.what, "");
    }
  }
}

// Every field but the random identity, in order: what any front end makes of a scan.
std::string described(const ScanResult& result) {
  std::string text;
  for (const auto& f : result.findings) {
    // A missing date is written as -1, so that two results also differ when only one of them has a
    // date.
    const auto modified = f.modified ? f.modified->time_since_epoch().count() : -1;
    text += f.url + "|" + f.location + "|" + f.kind + "|" + std::to_string(static_cast<int>(f.verdict)) + "|" +
            f.what + "|" + std::to_string(f.size) + "|" + std::to_string(modified) + "|" +
            std::to_string(f.selectable) + std::to_string(f.isArchive) + "\n";
  }
  for (const auto& issue : result.issues) text += issue + "\n";
  return text;
}

TEST_F(Scanner, InspectingOnSeveralThreadsGivesTheSameResultAsOnOne) {
  // Projects shaped like the benchmark's: dependency, build and tool folders of several
  // kinds, some blocked by what they hold, some beyond the size walk's limit.
  for (int p = 0; p < 12; ++p) {
    const std::string project = "projects/p" + std::to_string(p);
    tree.file(project + "/package.json", "{}");
    tree.file(project + "/build.gradle", "");
    tree.file(project + "/Podfile", "");
    // The projects grow with p: node_modules holds 4 folders with a file each in p0, 8 entries
    // besides the pipe, and 15 folders or 30 entries in p11. That puts them on both sides of the
    // limit of 12 set below.
    for (int f = 0; f < 4 + p; ++f) {
      tree.file(project + "/node_modules/m" + std::to_string(f) + "/index.js", std::string(100 * f, 'x'));
      tree.file(project + "/build/out/c" + std::to_string(f) + ".class", std::string(50 * p, 'y'));
    }
    tree.folder(project + "/.gradle/caches");
    tree.folder(project + "/Pods/Lib");
    tree.folder(project + "/.git/objects");
    // The pipe goes to p0, p3, p6 and p9 and the .env file to p1, p5 and p9, so p9 has a blocked
    // folder of both kinds.
    if (p % 3 == 0) tree.fifo(project + "/node_modules/m0/pipe");
    if (p % 4 == 1) tree.file(project + "/Pods/Lib/.env", "SECRET=1");
  }
  tree.folder("projects/p5/ios/Release.xcarchive/Products");

  ScanOptions one, several;
  one.inspectionThreads = 1;
  several.inspectionThreads = 4;
  // Both runs need the same limit, since it decides which folders get a size; the thread count is
  // the one thing that may differ.
  one.sizeEntryLimit = several.sizeEntryLimit = 12;
  const std::string sequential = described(scan("projects", one));
  EXPECT_EQ(described(scan("projects", several)), sequential);
  // The fixture reaches blocked, measured, unmeasurable and archive findings alike.
  for (const char* part : {"|Blocked: ", "|-1|", "Release.xcarchive|", "|0|"})
    EXPECT_NE(sequential.find(part), std::string::npos) << part;
}

TEST_F(Scanner, NeverEntersTrashApplicationDataOrExtensions) {
  const char* skipped[] = {".local/share/Trash/files/x", ".Trash-1000/files/x", ".var/app/org.example/data",
                           "snap/code/common", ".cache/yarn/v6", ".vscode/extensions/ms.python",
                           ".vscode-server/extensions/a", ".local/share/gnome-shell/extensions/b@c", ".config/coc/d"};
  // Each place gets a complete project, which would be a finding elsewhere, so a place that is
  // entered shows up as an extra url.
  for (const char* place : skipped) {
    tree.file(std::string("home/") + place + "/package.json");
    tree.folder(std::string("home/") + place + "/node_modules/dep");
  }
  // These are neighbours of the skipped places: .local/share is entered although Trash inside it
  // is not, and .vscode although its extensions are not.
  tree.file("home/.local/share/app/package.json");
  tree.folder("home/.local/share/app/node_modules");
  tree.file("home/.vscode/settings/package.json");
  tree.folder("home/.vscode/settings/node_modules");
  EXPECT_EQ(found(scan("home")),
            (std::set<std::string>{"home/.local/share/app/node_modules", "home/.vscode/settings/node_modules"}));
}

TEST_F(Scanner, NeverEntersToolchainAndPackageManagerHomesBelowTheHomeFolder) {
  const std::string home = homeFolder();
  const char* toolHomes[] = {".rustup/toolchains/stable/share/doc", ".cargo/registry/src/index/serde-1.0",
                             ".cargo/git/checkouts/dep", "go/pkg/mod/example.com/m@v1", ".m2/repository/org",
                             ".npm/_cacache", ".gradle/caches/modules-2", ".gradle/wrapper/dists/g",
                             ".pyenv/versions/3.12", ".nvm/versions/node/v20/lib", ".sdkman/candidates/java",
                             ".local/share/uv/python", ".local/lib/python3.11/site-packages/pkg"};
  for (const char* place : toolHomes) {
    std::filesystem::create_directories(home + "/" + place + "/node_modules/dep");
    ASSERT_TRUE(writeAtomically(home + "/" + place + "/package.json", "{}").ok());
  }
  // The same names elsewhere are projects like any other: the table is the home folder's.
  tree.file("home/.rustup/app/package.json");
  tree.folder("home/.rustup/app/node_modules");
  tree.file("home/.local/lib/python3.11/app/package.json");
  tree.folder("home/.local/lib/python3.11/app/node_modules");
  // For this one scan the grant moves up from the tree to the home folder that holds it, and goes
  // back right after.
  GrantedPaths::shared().replace({home});
  const ScanResult result = scanBuildLocation(home, nullptr, granted.clock);
  GrantedPaths::shared().replace({tree.root()});
  // The scan reports everything it recognises below the home folder, so the findings are first
  // narrowed to those inside the tool homes.
  std::set<std::string> inToolHomes;
  for (const auto& finding : result.findings)
    for (const char* place : toolHomes)
      if (finding.url.starts_with(home + "/" + place + "/")) inToolHomes.insert(finding.url);
  EXPECT_EQ(inToolHomes, std::set<std::string>{});
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(result.issues.empty()) << result.issues.front();
  std::set<std::string> urls;
  for (const auto& finding : result.findings) urls.insert(finding.url);
  // The same scan reaches these two because the test tree lies below the home folder. Their
  // .rustup and .local/lib are not directly in the home folder, so the table does not apply to
  // them.
  EXPECT_TRUE(urls.contains(tree.path("home/.rustup/app/node_modules")));
  EXPECT_TRUE(urls.contains(tree.path("home/.local/lib/python3.11/app/node_modules")));
  // These folders were made outside the fixture's tree, so the test removes them itself.
  for (const char* top : {".rustup", ".cargo", "go", ".m2", ".npm", ".gradle", ".pyenv", ".nvm", ".sdkman", ".local/share/uv",
                          ".local/lib"})
    std::filesystem::remove_all(home + "/" + top);
}

TEST_F(Scanner, AFindingAProcessUsesIsBlockedWithTheInUseSentence) {
  tree.file("app/package.json");
  tree.file("app/node_modules/dep/index.js");
  tree.file("web/package.json");
  tree.file("web/node_modules/dep/index.js");
  // The process sits in a folder below the finding, not in the finding itself: use anywhere inside
  // has to block the whole.
  test::HoldingProcess running(test::HoldingProcess::Use::workingFolder, tree.path("app/node_modules/dep"));
  ASSERT_TRUE(running.holds());
  const ScanResult result = scan("");
  std::map<std::string, std::string> what;
  for (const auto& finding : result.findings) what[finding.url.substr(tree.root().size() + 1)] = finding.what;
  EXPECT_EQ(what["app/node_modules"], "Blocked: " + running.sentence());
  EXPECT_FALSE(what["web/node_modules"].starts_with("Blocked: "));
}

TEST_F(Scanner, ALocationThatIsItselfRecognisedIsOneFindingWithoutAWalk) {
  tree.file("app/package.json");
  tree.folder("app/node_modules/x/node_modules");
  auto result = scan("app/node_modules");
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_EQ(result.findings[0].url, tree.path("app/node_modules"));
  // The location given is the parent of the scanned folder, unlike in an ordinary scan, where it
  // is the scanned folder itself.
  EXPECT_EQ(result.findings[0].location, tree.path("app"));
  EXPECT_FALSE(result.findings[0].modified.has_value());
  EXPECT_TRUE(result.issues.empty());
}

TEST_F(Scanner, EmptyRedirectedAndUnlistableLocations) {
  tree.folder("empty");
  tree.link("via", "empty");
  tree.file("plain.txt");
  auto empty = scan("empty");
  EXPECT_TRUE(empty.findings.empty());
  EXPECT_TRUE(empty.issues.empty());
  EXPECT_EQ(scan("via").issues, std::vector<std::string>{"Access unavailable or redirected: " + tree.path("via")});
  EXPECT_EQ(scan("plain.txt").issues, std::vector<std::string>{"Could not list " + tree.path("plain.txt")});
  // With the grants gone, the folder that scanned without an issue above gives the same sentence
  // as the link did.
  GrantedPaths::shared().replace({});
  EXPECT_EQ(scan("empty").issues, std::vector<std::string>{"Access unavailable or redirected: " + tree.path("empty")});
}

TEST_F(Scanner, RecentlyChangedFindingsAreReportedBlocked) {
  tree.file("p/package.json");
  tree.folder("p/node_modules/x");
  // By the real clock the folder was created just now, which is what blocks it.
  auto result = scanBuildLocation(tree.path("p"), nullptr, systemClock());
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_FALSE(result.findings[0].selectable);
  EXPECT_EQ(result.findings[0].verdict, Verdict::unknown);
  EXPECT_TRUE(result.findings[0].what.starts_with("Blocked: Recently changed: ")) << result.findings[0].what;
}

TEST_F(Scanner, DepthIssuesAreCappedButTheFinalIssueIsAlwaysAdded) {
  std::string deep = "d/1/2/3/4/5/6/7/8/9";
  for (int i = 0; i < 35; ++i) tree.folder("top/" + deep + "/deep" + std::to_string(i));
  ScanOptions options;
  options.limits.entries = 10 + 34;  // the 35th deep folder is one entry too many
  auto result = scan("top", options);
  // The limit of 44 entries covers the 10 folders from d down to 9 and 34 of the deep ones. Only
  // 30 of those 34 get a depth issue, and the search limit issue is added on top: 31.
  ASSERT_EQ(result.issues.size(), 31u);
  // The number after "deep" is left off, as the test does not fix which of the folders is met
  // first.
  EXPECT_TRUE(result.issues[0].starts_with("Depth limit: " + tree.path("top/" + deep + "/deep")));
  EXPECT_EQ(result.issues.back(), "Search limit reached in " + tree.path("top") + ". Choose a smaller folder.");

  std::stop_source stop;
  // The stop is requested before the scan begins, so the outcome does not depend on timing.
  stop.request_stop();
  EXPECT_EQ(scan("top", {}, stop.get_token()).issues, std::vector<std::string>{"Scan cancelled."});
}

TEST_F(Scanner, ReportsProgressWithThePlace) {
  tree.folder("loc/alpha/beta/gamma");
  ScanOptions options;
  // With a negative interval no report is held back for following too soon on the last one.
  options.limits.progressInterval = std::chrono::nanoseconds(-1);
  std::vector<std::string> places;
  scanBuildLocation(tree.path("loc"), [&](const std::string& place, std::size_t) { places.push_back(place); },
                    granted.clock, {}, options);
  // The third report repeats the second: the place does not grow beyond two folders below the
  // location, so gamma is not named.
  EXPECT_EQ(places, (std::vector<std::string>{"loc \u203A alpha", "loc \u203A alpha \u203A beta",
                                              "loc \u203A alpha \u203A beta"}));
}

// How often each watched folder's cache tag was opened, as the kernel tells it.
class TagOpens {
 public:
  // The folders are watched rather than the tag files: an event on a folder carries the name of
  // the file opened in it, which counts() compares. IN_NONBLOCK is what lets counts() stop when
  // nothing is left to read.
  explicit TagOpens(const std::vector<std::string>& folders) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const auto& folder : folders) watched_[::inotify_add_watch(fd_, folder.c_str(), IN_OPEN)] = folder;
  }
  ~TagOpens() { ::close(fd_); }
  // inotify_add_watch returns -1 on failure, so a folder that could not be watched leaves the key
  // -1 in the map.
  bool ready() const { return fd_ >= 0 && !watched_.contains(-1); }

  std::map<std::string, int> counts() {
    std::map<std::string, int> opens;
    // Folders start at 0, so that one whose tag was not opened still appears and whole maps can be
    // compared.
    for (const auto& [watch, folder] : watched_) opens[folder] = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    // Once the queue is empty, read returns -1 and the loop ends. Reading takes the events out of
    // the queue, so a second call would count only what came since.
    for (ssize_t length; (length = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Events differ in length: the fixed part is followed by len bytes of padded name, and the
        // next event starts after both.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        // A full queue makes the kernel drop events, and the counts would be too low. The extra
        // key makes the comparison with the expected map fail instead of passing by luck.
        if (event->mask & IN_Q_OVERFLOW) opens["(events lost)"] = 1;
        // An event about the watched folder itself has no name and a len of 0, so name is looked
        // at only when len is set.
        if (event->len && !(event->mask & IN_ISDIR) && std::string_view(event->name) == kCacheTagName)
          ++opens[watched_[event->wd]];
      }
    }
    return opens;
  }

 private:
  int fd_;
  std::map<int, std::string> watched_;
};

TEST_F(Scanner, ReadsEachFoldersCacheTagOnceAndFindsTheTaggedOnesAsBefore) {
  // Ordinary folders hold a tag without the signature, so that every look at one opens a file.
  const std::string plain = "not a cache";
  const std::string tag(kCacheTagSignature);
  const std::map<std::string, std::string> tags{
      {"home", plain},                           // the location itself
      {"home/papers", plain},                    // outside every project
      {"home/papers/letters", plain},
      {"home/papers/letters/2024", plain},
      {"home/attic", plain},
      {"home/attic/old", plain},
      {"home/attic/stash", tag},                 // known only by its tag, beside ordinary folders
      {"home/attic/stash/inner", plain},         // inside a finding: never looked at
      {"home/sounds", plain},
      {"home/sounds/ambient", plain},
      {"home/sounds/ambient/objects", tag},      // makes its parent a possible project
      {"home/sounds/ambient/notes", plain},
      {"home/web", plain},
      {"home/web/node_modules", plain},          // recognised by its name: its tag is not needed
      {"home/web/src", plain},                   // inside a project, looked at on arrival only
      {"home/web/cache", tag},
  };
  tree.file("home/web/package.json", "{}");
  for (const auto& [folder, content] : tags) tree.file(folder + "/" + std::string(kCacheTagName), content);

  std::vector<std::string> folders;
  for (const auto& [folder, content] : tags) folders.push_back(tree.path(folder));
  // The watches start after the tags are written, since creating a file opens it as well and would
  // be counted, and before the scan.
  TagOpens opens(folders);
  ASSERT_TRUE(opens.ready());
  ScanOptions walkOnly;
  // Without inspections the counts are those of the walk alone.
  walkOnly.inspectFindings = false;
  const ScanResult result = scan("home", walkOnly);

  std::map<std::string, int> expected;
  for (const auto& [folder, content] : tags)
    expected[tree.path(folder)] = folder.ends_with("inner") || folder.ends_with("node_modules") ? 0 : 1;
  EXPECT_EQ(opens.counts(), expected);

  // Comparing the whole map also shows that a tag file without the signature makes no finding.
  std::map<std::string, std::string> kinds;
  for (const auto& finding : result.findings) kinds[finding.url.substr(tree.root().size() + 1)] = finding.kind;
  EXPECT_EQ(kinds, (std::map<std::string, std::string>{{"home/attic/stash", "Tagged cache"},
                                                       {"home/sounds/ambient/objects", "Tagged cache"},
                                                       {"home/web/node_modules", "JavaScript libraries"},
                                                       {"home/web/cache", "Tagged cache"}}));
  // Dates are there for exactly the reported findings, even with inspections off.
  std::set<std::string> dated;
  for (const auto& [finding, modified] : result.projectModified) dated.insert(finding.substr(tree.root().size() + 1));
  EXPECT_EQ(dated, found(result));
  EXPECT_TRUE(result.issues.empty());
}

// A plain search by the same rules: every folder asked from scratch, skipping what the rules skip.
std::set<std::string> referenceSearch(const std::string& root) {
  static const std::set<std::string> skip{".git", "Library", "Applications", ".ssh", ".Trash"};
  std::set<std::string> result;
  std::filesystem::recursive_directory_iterator it(root), end;
  for (; it != end; ++it) {
    const auto& path = it->path();
    std::string name = path.filename().string();
    // The iterator does not enter linked folders by default, but is_directory() follows links, so
    // a link has to be turned away by its own test.
    if (it->is_symlink() || !it->is_directory()) continue;
    if (skip.contains(name)) {
      // This cancels the descent into the current folder only, so it has to come before the loop
      // advances the iterator.
      it.disable_recursion_pending();
      continue;
    }
    if (auto match = matchBuildFolder(path.string())) {
      result.insert(path.string().substr(root.size() + 1));
      it.disable_recursion_pending();
    } else if (name == "node_modules" || name == "Pods" || name.ends_with(".app")) {
      // A folder of these names that did not match is still left closed, like the lonely
      // node_modules in the first test.
      it.disable_recursion_pending();
    }
  }
  return result;
}

TEST_F(Scanner, FindsWhatAPlainSearchFinds) {
  for (int p = 0; p < 6; ++p) {
    const std::string project = "many/p" + std::to_string(p);
    tree.file(project + "/package.json");
    tree.folder(project + "/node_modules/a/node_modules/b");
    tree.folder(project + "/src/dist");
    // Only p1, p3 and p5 get a Podfile, so the same Pods folder occurs with and without its
    // project file beside it.
    if (p % 2) tree.file(project + "/ios/Podfile");
    tree.folder(project + "/ios/Pods/x");
    tree.file(project + "/swift/Package.swift");
    tree.folder(project + "/swift/.build/debug");
    tree.folder(project + "/swift/build");
    tree.folder(project + "/DerivedData/App/Build");
  }
  std::set<std::string> expected;
  for (const auto& path : referenceSearch(tree.path("many"))) expected.insert("many/" + path);
  EXPECT_EQ(found(scan("many")), expected);
  // Two empty sets would be equal as well, so the comparison counts only if the plain search found
  // something.
  EXPECT_FALSE(expected.empty());
}

}  // namespace
}  // namespace orvane
