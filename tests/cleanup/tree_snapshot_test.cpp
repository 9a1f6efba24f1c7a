#include "cleanup/tree_snapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

#include "cleanup/inspection.h"
#include "cleanup/walk_steps.h"
#include "core/locations.h"
#include "core/paths.h"
#include "support/review_fixture.h"

namespace orvane {
namespace {

using test::GrantedTree;

// Walks `item` as a review does, with an optional hook run at each protection check.
Inspection walk(const std::string& item, const Clock& clock, bool naive = false,
                std::function<void(const PathForms&)> hook = nullptr, std::stop_token stop = {}) {
  auto stamp = FileStamp::read(item);
  if (!stamp) return stamp.error();
  WalkContext context = makeWalkContext(item, stamp.value(), clock.now(), clock.uptime(), clock, stop);
  context.resolveEveryEntry = naive;
  if (hook) {
    context.check = [hook](const PathForms& forms, VolumeFact volume) {
      hook(forms);
      return protectionReason(forms, volume);
    };
  }
  if (auto failure = walkTree(item, 0, context)) return *failure;
  return std::move(context.snapshot);
}

std::string failureOf(const Inspection& result) { return result ? "(no failure)" : result.error().message; }

class TreeSnapshotTest : public ::testing::Test {
 protected:
  GrantedTree granted;
  test::FixtureTree& tree = granted.tree;
  SettableClock& clock = granted.clock;
};

TEST_F(TreeSnapshotTest, AnEmptyFolderAndASingleFile) {
  tree.folder("empty");
  tree.file("one.txt", "hello");
  auto empty = walk(tree.path("empty"), clock);
  ASSERT_TRUE(empty) << failureOf(empty);
  EXPECT_EQ(empty->entries.size(), 1u);
  EXPECT_TRUE(empty->entries.contains("."));
  EXPECT_EQ(empty->bytes, 0);

  auto file = walk(tree.path("one.txt"), clock);
  ASSERT_TRUE(file) << failureOf(file);
  EXPECT_EQ(file->entries.size(), 1u);
  EXPECT_EQ(file->bytes, 5);
}

TEST_F(TreeSnapshotTest, RecordsEveryDescendantByRelativePathAndCountsOnlyRegularFiles) {
  tree.file("item/a.txt", "12345");
  tree.file("item/sub/b.bin", std::string(1000, 'x'));
  tree.link("item/sub/link", "../a.txt");
  tree.folder("item/sub/empty");
  auto snapshot = walk(tree.path("item"), clock);
  ASSERT_TRUE(snapshot) << failureOf(snapshot);
  std::set<std::string> keys;
  for (auto& [key, stamp] : snapshot->entries) keys.insert(key);
  EXPECT_EQ(keys, (std::set<std::string>{".", "a.txt", "sub", "sub/b.bin", "sub/link", "sub/empty"}));
  EXPECT_EQ(snapshot->bytes, 1005);
  EXPECT_EQ(snapshot->entries.at("sub/link").link, "../a.txt");
  EXPECT_FALSE(snapshot->entries.at("a.txt").link.has_value());
}

TEST_F(TreeSnapshotTest, CarryingTheResolutionDownGivesTheSameResultsAsResolvingEveryEntry) {
  tree.file("item/a.txt", "1");
  tree.file("item/deep/er/b.txt", "22");
  tree.link("item/deep/up", "..");
  tree.link("item/deep/abs", tree.path("item/a.txt"));
  tree.link("item/dangling", "nowhere");
  tree.folder("item/odd\xFF\nname/x");
  auto carried = walk(tree.path("item"), clock);
  auto naive = walk(tree.path("item"), clock, true);
  ASSERT_TRUE(carried) << failureOf(carried);
  ASSERT_TRUE(naive) << failureOf(naive);
  EXPECT_EQ(carried.value(), naive.value());

  // And the same answers where a link leads somewhere protected (judged by its own place, it
  // passes) and where its own name is a secret's (refused).
  tree.file(".ssh/id_rsa");
  tree.link("item/deep/keys", tree.path(".ssh/id_rsa"));
  EXPECT_EQ(failureOf(walk(tree.path("item"), clock)), failureOf(walk(tree.path("item"), clock, true)));
  EXPECT_EQ(failureOf(walk(tree.path("item"), clock)), "(no failure)");
  tree.link("item/deep/id_rsa", "elsewhere");
  EXPECT_EQ(failureOf(walk(tree.path("item"), clock)), failureOf(walk(tree.path("item"), clock, true)));
  EXPECT_EQ(failureOf(walk(tree.path("item"), clock)),
            "\u201Cid_rsa\u201D looks like a signing key, password file or Xcode project.");
}

TEST_F(TreeSnapshotTest, DepthLimitAcceptsLevel128AndRefuses129) {
  std::string relative = "deep";
  for (int level = 1; level <= 128; ++level) relative += "/d";
  tree.folder(relative);
  auto accepted = walk(tree.path("deep"), clock);
  ASSERT_TRUE(accepted) << failureOf(accepted);
  EXPECT_EQ(accepted->entries.size(), 129u);
  tree.folder(relative + "/d");
  EXPECT_EQ(failureOf(walk(tree.path("deep"), clock)), sentences::inspectionLimit);
}

TEST_F(TreeSnapshotTest, AChangeTenMinutesAgoIsRefusedAndFifteenMinutesPasses) {
  std::string file = tree.file("fresh.txt", "x");
  const WallTime changed = test::changeTime(file);
  clock.setNow(changed + std::chrono::minutes(10));
  EXPECT_EQ(failureOf(walk(file, clock)),
            "Recently changed: fresh.txt. Wait at least 15 minutes after work stops, then review again.");
  clock.setNow(changed + std::chrono::minutes(15));
  EXPECT_TRUE(walk(file, clock));
}

TEST_F(TreeSnapshotTest, ARecentChangeDeepInsideNamesThatEntry) {
  std::string inner = tree.file("item/sub/inner.txt", "x");
  const WallTime before = test::changeTime(tree.path("item/sub"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  test::FixtureTree::appendTo(inner, "more");
  const WallTime changed = test::changeTime(inner);
  ASSERT_GT(changed, before);
  // The cutoff falls between the folders' last change and the file's.
  clock.setNow(changed - (changed - before) / 2 + std::chrono::minutes(15));
  EXPECT_EQ(failureOf(walk(tree.path("item"), clock)),
            "Recently changed: inner.txt. Wait at least 15 minutes after work stops, then review again.");
}

TEST_F(TreeSnapshotTest, SpecialFilesAreRefusedByName) {
  tree.fifo("item/sub/queue");
  EXPECT_EQ(failureOf(walk(tree.path("item"), clock)), "Contains a special filesystem item: queue.");
}

TEST_F(TreeSnapshotTest, ALinkLeadingOutsideTheGrantsIsRecordedNotFollowed) {
  tree.file("item/a.txt");
  tree.link("item/escape", test::testRoot());
  auto snapshot = walk(tree.path("item"), clock);
  ASSERT_TRUE(snapshot) << failureOf(snapshot);
  EXPECT_EQ(snapshot->entries.at("escape").link, test::testRoot());
  EXPECT_EQ(snapshot->entries.size(), 3u);
}

TEST_F(TreeSnapshotTest, ProtectedDescendantsBlockTheTree) {
  tree.file("app/.git/HEAD");
  EXPECT_EQ(failureOf(walk(tree.path("app"), clock)),
            "It's inside \u201C.git\u201D, which holds keys, passwords or version history.");
}

TEST_F(TreeSnapshotTest, AFileAddedWhileAFolderIsListedChangesTheFolder) {
  tree.file("item/a.txt");
  bool added = false;
  auto result = walk(tree.path("item"), clock, false, [&](const PathForms& forms) {
    if (!added && lastComponent(forms.standardized) == "a.txt") {
      added = true;
      tree.file("item/late.txt");
    }
  });
  EXPECT_EQ(failureOf(result), "Folder changed during inspection. Review again.");
}

TEST_F(TreeSnapshotTest, AnEntryDeletedBetweenListingAndReadingIsNamed) {
  for (int i = 0; i < 5; ++i) tree.file("item/f" + std::to_string(i));
  std::string first;
  auto result = walk(tree.path("item"), clock, false, [&](const PathForms& forms) {
    std::string name(lastComponent(forms.standardized));
    if (first.empty() && name.starts_with("f")) {
      first = name;
      for (int i = 0; i < 5; ++i)
        if ("f" + std::to_string(i) != name) ::unlink(tree.path("item/f" + std::to_string(i)).c_str());
    }
  });
  std::string message = failureOf(result);
  EXPECT_TRUE(message.starts_with("Cannot read metadata for f")) << message;
  EXPECT_NE(message, "Cannot read metadata for " + first + ".");
}

TEST_F(TreeSnapshotTest, CancellationAndTheTimeLimitStopTheWalkAtTheNextEntry) {
  tree.file("item/a");
  tree.file("item/b");
  std::stop_source stop;
  auto cancelled = walk(tree.path("item"), clock, false, [&](const PathForms&) { stop.request_stop(); },
                        stop.get_token());
  EXPECT_EQ(failureOf(cancelled), "Review cancelled; nothing in this review was moved.");

  auto slow = walk(tree.path("item"), clock, false, [&](const PathForms&) {
    clock.advance(std::chrono::seconds(20));
  });
  EXPECT_EQ(failureOf(slow), sentences::inspectionLimit);
}

TEST(FileStampDevice, LargeDeviceNumbersKeepEveryBit) {
  // A device whose number needs more than 31 bits: major above 4095 and a large minor.
  for (dev_t device : {makedev(8, 1), makedev(259, 1u << 19), makedev(70000, 3), makedev(0xFFFFFFFFu, 0xFFFFFFFFu)}) {
    FileStat stat;
    stat.device = device;
    stat.mode = S_IFREG | 0644;
    auto stamp = FileStamp::from(Result<FileStat>(stat), "x", [] { return Result<std::string>(std::string()); });
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->device, device) << major(device) << ":" << minor(device);
    WalkContext context;
    context.rootDevice = stamp->device;
    EXPECT_EQ(context.rootDevice, device);
  }
}

TEST_F(TreeSnapshotTest, AMountInsideTheTreeIsAWholeDrive) {
  std::string mountPoint = tree.folder("item/disk");
  if (::mount("orvane-test", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a file system here";
  auto result = walk(tree.path("item"), clock);
  ::umount2(mountPoint.c_str(), MNT_DETACH);
  EXPECT_EQ(failureOf(result), "This is a whole drive.");
}

// What a walk of `item` on `threads` threads answers, whole.
struct WalkAnswer {
  std::string failure;
  TreeSnapshot snapshot;
  std::size_t entriesSeen = 0;
  std::int64_t allocated = 0;
  bool matched = false;  // against the expected snapshot, when one was given
};

WalkAnswer walkOn(std::size_t threads, const std::string& item, const Clock& clock,
                  std::function<void(WalkContext&)> configure) {
  auto stamp = FileStamp::read(item);
  EXPECT_TRUE(stamp) << item;
  if (!stamp) return {};
  WalkContext context = makeWalkContext(item, stamp.value(), clock.now(), clock.uptime(), clock, {});
  context.threads = threads;
  if (configure) configure(context);
  WalkAnswer answer;
  if (auto failure = walkTree(item, 0, context)) answer.failure = failure->message;
  else answer.snapshot = std::move(context.snapshot);
  answer.entriesSeen = context.entriesSeen;
  answer.allocated = context.allocated;
  answer.matched = context.matchedExpected;
  return answer;
}

// Folders enough for two threads to share, each with files of several sizes.
void manyFolders(test::FixtureTree& tree, const std::string& item, int folders) {
  for (int f = 0; f < folders; ++f)
    for (int i = 0; i < 12; ++i)
      tree.file(item + "/d" + std::to_string(f) + "/sub/f" + std::to_string(i), std::string(i * 300, 'x'));
}

TEST_F(TreeSnapshotTest, OneAndSeveralThreadsGiveTheSameSnapshotLimitsAndSentences) {
  const struct {
    const char* name;
    std::function<void(test::FixtureTree&)> make;
    std::function<void(WalkContext&)> configure;
    const char* failure;  // the one-thread walk's sentence, or empty when the tree passes
  } cases[] = {
      {"a plain tree",
       [](test::FixtureTree& t) {
         manyFolders(t, "item", 30);
         t.link("item/d3/up", "..");
         t.link("item/d4/dangling", "nowhere");
         t.hardLink("item/d5/hard", "item/d5/sub/f3");
         t.folder("item/d6/empty");
         t.folder("item/odd\xFF\nname/x");
       },
       nullptr, ""},
      {"the moved item's own check",
       [](test::FixtureTree& t) { manyFolders(t, "item", 30); },
       [](WalkContext& c) { c.judgeEntries = false; }, ""},
      {"a scan's count without entries",
       [](test::FixtureTree& t) { manyFolders(t, "item", 30); },
       [](WalkContext& c) { c.recordEntries = false; }, ""},
      {"exactly the entry limit", [](test::FixtureTree& t) { manyFolders(t, "item", 30); },
       [](WalkContext& c) { c.inspectionEntryLimit = 30 * 14 + 1; }, ""},
      {"one entry past the limit", [](test::FixtureTree& t) { manyFolders(t, "item", 30); },
       [](WalkContext& c) { c.inspectionEntryLimit = 30 * 14; }, "Inspection limit reached. Review a smaller folder; this item is blocked."},
      {"the depth limit",
       [](test::FixtureTree& t) {
         manyFolders(t, "item", 30);
         t.folder("item/d7/a/b/c/d/e");
       },
       [](WalkContext& c) { c.inspectionDepthLimit = 5; }, "Inspection limit reached. Review a smaller folder; this item is blocked."},
      {"several faults: the first in listing order is named",
       [](test::FixtureTree& t) {
         manyFolders(t, "item", 30);
         for (int f = 0; f < 30; f += 3) t.fifo("item/d" + std::to_string(f) + "/sub/queue" + std::to_string(f));
         t.file("item/d20/.git/HEAD");
       },
       nullptr, nullptr},
      {"a link leading outside the grants, recorded as a link",
       [](test::FixtureTree& t) {
         manyFolders(t, "item", 30);
         t.link("item/d17/sub/escape", test::testRoot());
       },
       nullptr, ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(tree.path("item"));
    c.make(tree);
    const WalkAnswer one = walkOn(1, tree.path("item"), clock, c.configure);
    if (c.failure) {
      EXPECT_EQ(one.failure, c.failure) << c.name;
    } else {
      EXPECT_FALSE(one.failure.empty()) << c.name;
    }
    if (one.failure.empty()) {
      EXPECT_GT(one.entriesSeen, 300u) << c.name;
    }
    for (std::size_t threads : {2u, 3u}) {
      // Each run may share the folders out differently.
      for (int run = 0; run < 5; ++run) {
        const WalkAnswer several = walkOn(threads, tree.path("item"), clock, c.configure);
        EXPECT_EQ(several.failure, one.failure) << c.name << ", " << threads << " threads";
        EXPECT_EQ(several.snapshot, one.snapshot) << c.name << ", " << threads << " threads";
        if (one.failure.empty()) {
          EXPECT_EQ(several.entriesSeen, one.entriesSeen) << c.name << ", " << threads << " threads";
          EXPECT_EQ(several.allocated, one.allocated) << c.name << ", " << threads << " threads";
        }
      }
    }
  }
}

TEST_F(TreeSnapshotTest, ComparedWithAnExpectedSnapshotOnlyTheExactTreeMatches) {
  manyFolders(tree, "item", 30);
  tree.link("item/d3/up", "..");
  const WalkAnswer reviewed = walkOn(1, tree.path("item"), clock, nullptr);
  ASSERT_EQ(reviewed.failure, "");
  const TreeSnapshot& exact = reviewed.snapshot;
  auto changed = [&](std::function<void(TreeSnapshot&)> change) {
    TreeSnapshot other = exact;
    change(other);
    return other;
  };
  const struct {
    const char* name;
    TreeSnapshot expected;
    bool matches;
  } cases[] = {
      {"the same tree", exact, true},
      // The root is recorded for the caller's own rule, not compared here.
      {"only the root differs", changed([](TreeSnapshot& s) { s.entries["."].changedNanos += 1; }), true},
      {"a file's size differs", changed([](TreeSnapshot& s) { s.entries["d7/sub/f2"].size += 1; }), false},
      {"a link's target differs", changed([](TreeSnapshot& s) { s.entries["d3/up"].link = "../.."; }), false},
      {"an entry not expected", changed([](TreeSnapshot& s) { s.entries.erase("d9/sub/f11"); }), false},
      {"an expected entry not met",
       changed([&](TreeSnapshot& s) { s.entries["d9/sub/gone"] = exact.entries.at("d9/sub/f11"); }), false},
      {"an entry under another name",
       changed([](TreeSnapshot& s) {
         s.entries.insert_or_assign("d9/sub/f12x", s.entries.at("d9/sub/f11"));
         s.entries.erase("d9/sub/f11");
       }),
       false},
      {"no root expected", changed([](TreeSnapshot& s) { s.entries.erase("."); }), false},
  };
  for (const auto& c : cases) {
    for (std::size_t threads : {1u, 2u, 3u}) {
      for (int run = 0; run < (threads == 1 ? 1 : 2); ++run) {
        const WalkAnswer compared = walkOn(threads, tree.path("item"), clock, [&](WalkContext& context) {
          context.expected = &c.expected;
        });
        EXPECT_EQ(compared.failure, "") << c.name;
        // Only the root is recorded; the byte total and the count are the walk's as ever.
        EXPECT_EQ(compared.snapshot.entries.size(), 1u) << c.name;
        EXPECT_EQ(compared.snapshot.entries.at("."), exact.entries.at(".")) << c.name;
        EXPECT_EQ(compared.snapshot.bytes, exact.bytes) << c.name;
        EXPECT_EQ(compared.entriesSeen, reviewed.entriesSeen) << c.name;
        EXPECT_EQ(compared.matched, c.matches) << c.name << ", " << threads << " threads";
      }
    }
  }
}

TEST(ExpectedSnapshotMatch, EachExpectedEntryCountsOnceAcrossTheThreads) {
  TreeSnapshot expected;
  auto stamp = [](std::uint64_t inode) {
    FileStamp made;
    made.inode = inode;
    return made;
  };
  expected.entries = {{".", stamp(0)}, {"a", stamp(1)}, {"b", stamp(2)}};
  WalkContext context;
  context.expected = &expected;
  const FileStamp* a = &expected.entries.at("a");
  const FileStamp* b = &expected.entries.at("b");
  const struct {
    const char* name;
    std::vector<std::vector<const FileStamp*>> matched;  // a share each
    bool differs;
    bool matches;
  } cases[] = {
      {"each once, on two threads", {{a}, {b}}, false, true},
      {"each once, on one thread", {{b, a}, {}}, false, true},
      {"one twice and the other never", {{a}, {a}}, false, false},
      {"one left over", {{a}, {}}, false, false},
      {"all met, but one differed", {{a}, {b}}, true, false},
  };
  for (const auto& c : cases) {
    std::vector<SnapshotShare> shares(c.matched.size());
    for (std::size_t i = 0; i < shares.size(); ++i) shares[i].matched = c.matched[i];
    shares.back().differs = c.differs;
    EXPECT_EQ(matchedEveryExpected(context, shares), c.matches) << c.name;
  }
  context.expected = nullptr;
  EXPECT_FALSE(matchedEveryExpected(context, {})) << "nothing expected";
}

class TreeSnapshotLimit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    granted = new GrantedTree("limit");
    // The item itself plus 79,999 files: exactly 80,000 entries.
    std::string folder = granted->tree.folder("item");
    for (int i = 0; i < 79'999; ++i) {
      int fd = ::open((folder + "/" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0);
      ::close(fd);
    }
  }
  static void TearDownTestSuite() { delete granted; }
  static GrantedTree* granted;
};
GrantedTree* TreeSnapshotLimit::granted = nullptr;

TEST_F(TreeSnapshotLimit, ExactlyEightyThousandEntriesAreRecordedAndOneMoreIsRefused) {
  auto full = walk(granted->tree.path("item"), granted->clock);
  ASSERT_TRUE(full) << failureOf(full);
  EXPECT_EQ(full->entries.size(), 80'000u);
  granted->tree.file("item/one-more");
  EXPECT_EQ(failureOf(walk(granted->tree.path("item"), granted->clock)), sentences::inspectionLimit);
}

}  // namespace
}  // namespace orvane
