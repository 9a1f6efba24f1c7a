// Time to snapshot an 80,000-entry tree, as a ratio against a plain lstat walk of the same
// tree in the same run (warm cache, best of five).

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "bench_tree.h"
#include "cleanup/inspection.h"
#include "core/granted_paths.h"

namespace {

// Counts the path itself plus everything below it, so a folder holding two files and a link to
// another folder gives 4: lstat does not follow the link, so it is counted and not entered. A path
// that cannot be read adds 0, and a folder that cannot be opened adds 1.
long plainLstatWalk(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return 0;
  long count = 1;
  if (!S_ISDIR(info.st_mode)) return count;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return count;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    // Without this skip, "." would lead the recursion back into the same folder and ".." out of
    // the tree.
    if (name == "." || name == "..") continue;
    count += plainLstatWalk(path + "/" + entry->d_name);
  }
  ::closedir(dir);
  return count;
}

}  // namespace

int main() {
  using namespace orvane;
  const std::string home = bench::useTemporaryHome();
  const std::string root = home + "/projects/big";
  bench::makeFlatTree(root, 80'000);
  GrantedPaths::shared().replace({home});
  // Set an hour ahead, so the files just generated look an hour old to the walk.
  SettableClock clock(std::chrono::system_clock::now() + std::chrono::hours(1));

  long entries = 0;
  std::size_t recorded = 0;
  auto snapshot = [&](bool naive) {
    auto stamp = FileStamp::read(root);
    // A fresh context for each round keeps entries from adding up across rounds.
    WalkContext context = makeWalkContext(root, stamp.value(), clock.now(), clock.uptime(), clock, {});
    context.resolveEveryEntry = naive;
    // A refusal is printed but does not end the run; the count taken below still reaches the exit
    // status.
    if (auto failure = walkTree(root, 0, context)) std::fprintf(stderr, "refused: %s\n", failure->message.c_str());
    recorded = context.snapshot.entries.size();
  };
  double plain = bench::bestOf(5, [&] { entries = plainLstatWalk(root); });
  double carried = bench::bestOf(5, [&] { snapshot(false); });
  double naive = bench::bestOf(3, [&] { snapshot(true); });
  bench::removeTree(home + "/..");

  std::printf("tree: %ld entries, %zu recorded\n", entries, recorded);
  std::printf("plain lstat walk:                 %8.1f ms\n", plain);
  std::printf("snapshot (resolution carried):    %8.1f ms   %.2fx the lstat walk\n", carried, carried / plain);
  std::printf("snapshot (every entry resolved):  %8.1f ms   %.2fx the lstat walk\n", naive, naive / plain);
  // The count comes from the last round, one that resolves every entry.
  return recorded == 80'000 ? 0 : 1;
}
