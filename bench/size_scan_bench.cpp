// The size walk and the build scan against du and find on generated trees, warm cache,
// best of several alternating rounds, as ratios measured in the same run.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <vector>

#include "bench_tree.h"
#include "buildfiles/build_location_scanner.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "quickclean/size_measurement.h"

namespace {

// Every child of `root` measured at once, one job per child taken by two workers, as
// Explore's pool does.
std::int64_t measureChildrenInParallel(const std::string& root) {
  auto names = orvane::listNames(root).value();
  std::atomic<std::size_t> next{0};
  std::vector<std::future<std::int64_t>> parts;
  for (int worker = 0; worker < 2; ++worker)
    parts.push_back(std::async(std::launch::async, [&] {
      std::int64_t sum = 0;
      for (std::size_t i = next++; i < names.size(); i = next++) sum += orvane::allocatedSize(root + "/" + names[i]);
      return sum;
    }));
  std::int64_t total = 0;
  for (auto& part : parts) total += part.get();
  return total;
}

}  // namespace

int main() {
  using namespace orvane;
  const std::string home = bench::useTemporaryHome();
  const std::string wide = home + "/wide", projects = home + "/projects";
  std::printf("generating trees...\n");
  // Below the size walk's 250,000-entry limit, so the walk measures it whole.
  bench::makeWideTree(wide, 30, 240'000);
  bench::makeProjectsTree(projects, 40, 10'000);
  GrantedPaths::shared().replace({home});
  SettableClock clock(std::chrono::system_clock::now() + std::chrono::hours(1));
  // Let writeback of the generated trees finish, then warm the cache.
  bench::runQuietly("sync");
  bench::runQuietly("du -s -B1 '" + wide + "' '" + projects + "'");

  // Rounds alternate the contenders so that a noisy moment hurts them alike.
  std::int64_t size = 0, parallel = 0;
  double du = 1e300, walk = 1e300, many = 1e300;
  for (int round = 0; round < 5; ++round) {
    du = std::min(du, bench::bestOf(1, [&] { bench::runQuietly("du -s -B1 '" + wide + "'"); }));
    walk = std::min(walk, bench::bestOf(1, [&] { size = allocatedSize(wide); }));
    many = std::min(many, bench::bestOf(1, [&] { parallel = measureChildrenInParallel(wide); }));
  }

  ScanOptions walkOnly;
  walkOnly.inspectFindings = false;
  walkOnly.limits.entries = 1'000'000;
  std::size_t findings = 0;
  double find = bench::bestOf(3, [&] { bench::runQuietly("find '" + projects + "' -name node_modules -prune -o -print"); });
  double scanWalk = bench::bestOf(3, [&] { findings = scanBuildLocation(projects, nullptr, clock, {}, walkOnly).findings.size(); });
  ScanOptions full;
  full.limits.entries = 1'000'000;
  std::size_t blocked = 0;
  double scanFull = bench::bestOf(3, [&] {
    auto result = scanBuildLocation(projects, nullptr, clock, {}, full);
    blocked = 0;
    for (const auto& finding : result.findings) blocked += !finding.selectable;
  });
  bench::removeTree(home + "/..");

  std::printf("wide tree: allocatedSize %lld bytes (children in parallel: %lld)\n", static_cast<long long>(size),
              static_cast<long long>(parallel));
  std::printf("du -s -B1 of the wide tree:            %8.1f ms\n", du);
  std::printf("allocatedSize of the wide tree:        %8.1f ms   %.2fx du\n", walk, walk / du);
  std::printf("every child measured in parallel:      %8.1f ms   %.2fx du\n", many, many / du);
  std::printf("projects tree: %zu findings (%zu blocked)\n", findings, blocked);
  std::printf("find -name node_modules -prune:        %8.1f ms\n", find);
  std::printf("scanner walk without inspections:      %8.1f ms   %.2fx find\n", scanWalk, scanWalk / find);
  std::printf("whole scan with every inspection:      %8.1f ms   %.2fx the walk alone\n", scanFull, scanFull / scanWalk);
  return 0;
}
