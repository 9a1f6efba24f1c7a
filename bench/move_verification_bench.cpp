// What proving a move costs: the walk of the moved item in the Trash compared with its
// review, as a ratio against the recheck alone (the inspection that runs just before the
// move) of the same tree in the same run (warm cache, best of five).

#include <chrono>
#include <cstdio>
#include <functional>

#include "bench_tree.h"
#include "cleanup/inspection.h"
#include "cleanup/move_verification.h"
#include "core/granted_paths.h"

int main() {
  using namespace orvane;
  const std::string home = bench::useTemporaryHome();
  GrantedPaths::shared().replace({home});
  SettableClock clock(std::chrono::system_clock::now() + std::chrono::hours(1));
  bool allMatched = true;

  for (int size : {1'000, 20'000, 80'000}) {
    const std::string root = home + "/projects/tree" + std::to_string(size);
    const std::string moved = home + "/trash/tree" + std::to_string(size);
    bench::makeFlatTree(root, size);
    bench::runQuietly("mkdir -p '" + home + "/trash'");
    auto reviewed = inspectTree(root, clock);
    if (!reviewed) return 1;

    double recheck = bench::bestOf(5, [&] { allMatched &= inspectTree(root, clock).ok(); });
    bench::runQuietly("mv '" + root + "' '" + moved + "'");
    double proof = bench::bestOf(5, [&] { allMatched &= checkMovedItem(moved, reviewed.value(), clock).same; });
    bench::removeTree(moved);

    std::printf("%6d entries: recheck %8.1f ms, check after the move %8.1f ms = %.2fx the recheck\n", size, recheck,
                proof, proof / recheck);
  }
  bench::removeTree(home + "/..");
  return allMatched ? 0 : 1;
}
