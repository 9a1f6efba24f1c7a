// The scan and review figures against the commands a user would compare them with, as ratios
// measured in one run: rounds alternate the contenders so that a noisy moment hurts them
// alike, and the best round of each counts. Cold rows drop the page cache before every run
// (root only; otherwise they are left out). A second argument keeps only the rows whose
// measure contains it, and makes only the trees they use: `scan_review_bench 5 "build scan"`.
// Beside the wall clock, each row gives the processor time (this process's threads and the
// commands it ran), which a loaded machine disturbs less; the ratio and the goal are the wall
// clock's.

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_tree.h"
#include "buildfiles/build_location_scanner.h"
#include "buildfiles/scan_results.h"
#include "cleanup/inspection.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/parallel_map.h"
#include "quickclean/size_measurement.h"

namespace {

using namespace orvane;

bool dropCaches() {
  ::sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  return static_cast<bool>(drop << "3\n") && static_cast<bool>(drop.flush());
}

// One thread, one fstatat per entry relative to its folder's descriptor: the least any walk
// that reads every entry's metadata can do.
long fstatatWalk(int folder) {
  long count = 0;
  DIR* dir = ::fdopendir(folder);
  if (!dir) return 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    ++count;
    if (S_ISDIR(info.st_mode)) {
      int child = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) count += fstatatWalk(child);
    }
  }
  ::closedir(dir);
  return count;
}

// The desktop program's whole build-file search of one location: the walk, the inspections,
// the sizes of what the inspections did not measure, merged and sorted.
std::size_t wholeBuildScan(const std::string& location, const Clock& clock) {
  ScanOptions options;
  options.limits.entries = 1'000'000;
  ScanResult found = scanBuildLocation(location, nullptr, clock, {}, options);
  std::vector<Finding> merged = mergeFindings(std::move(found.findings));
  std::vector<std::size_t> unmeasured;
  for (std::size_t i = 0; i < merged.size(); ++i)
    if (merged[i].size < 0) unmeasured.push_back(i);
  auto sizes = parallelMap<std::int64_t>(unmeasured, [&](std::size_t i) { return allocatedSize(merged[i].url); });
  for (std::size_t i = 0; i < unmeasured.size(); ++i) merged[unmeasured[i]].size = sizes[i];
  return finishFindings(std::move(merged)).size();
}

// Explore's listing: every child measured at once on the pool, as `list` does.
std::int64_t listChildren(const std::string& folder) {
  std::vector<std::string> children;
  for (const auto& name : listNames(folder).value()) children.push_back(folder + "/" + name);
  std::int64_t total = 0;
  for (auto size : parallelMap<std::int64_t>(children, [](const std::string& child) { return allocatedSize(child); }))
    total += size;
  return total;
}

struct Row {
  const char* measure;
  const char* reference;
  std::function<void()> ours;
  std::function<void()> theirs;
  bool cold = false;
  double goal = 0;
  double best = 1e300, bestReference = 1e300;
  double processor = 1e300, processorReference = 1e300;
};

// Processor milliseconds of this process and of the commands it ran and waited for.
double processorMilliseconds() {
  timespec own{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  const auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
  return static_cast<double>(own.tv_sec) * 1e3 + static_cast<double>(own.tv_nsec) / 1e6 + ms(children.ru_utime) +
         ms(children.ru_stime);
}

// Runs `work` once; keeps the best wall and processor milliseconds.
void timed(bool cold, const std::function<void()>& work, double& bestWall, double& bestProcessor) {
  if (cold) dropCaches();
  const double processorStart = processorMilliseconds();
  auto start = std::chrono::steady_clock::now();
  work();
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  bestWall = std::min(bestWall, wall);
  bestProcessor = std::min(bestProcessor, processorMilliseconds() - processorStart);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::string only = argc > 2 ? argv[2] : "";
  auto wanted = [&only](std::string_view measure) { return measure.find(only) != std::string_view::npos; };
  const std::string home = bench::useTemporaryHome();
  const std::string projects = home + "/projects", wide = home + "/wide", skewed = home + "/skewed",
                    review = home + "/review/big";
  std::printf("generating trees...\n");
  if (wanted("build scan")) bench::makeProjectsTree(projects, 40, 10'000);
  if (wanted("unit") || wanted("list")) {
    bench::makeWideTree(wide, 40, 237'700);
    bench::makeWideTree(skewed + "/big", 10, 78'000);
    bench::makeWideTree(skewed + "/rest", 22, 22'000);
    for (int i = 0; i < 21; ++i)
      std::filesystem::rename(skewed + "/rest/child" + std::to_string(i), skewed + "/small" + std::to_string(i));
  }
  bench::makeFlatTree(review, 74'801);  // the snapshot memory line reads it too
  GrantedPaths::shared().replace({home});
  SettableClock clock(std::chrono::system_clock::now() + std::chrono::hours(1));
  const bool canDrop = dropCaches();
  bench::runQuietly("du -s -B1 '" + home + "'");

  const std::string buildNames =
      "\\( -name node_modules -o -name Pods -o -name .gradle -o -name .build -o -name build -o -name dist "
      "-o -name .next -o -name .turbo -o -name .expo -o -name .cxx -o -name Carthage -o -name .venv -o -name venv "
      "-o -name __pycache__ -o -name .yarn -o -name .pnpm-store -o -name DerivedData \\)";
  const std::string findDu = "find '" + projects + "' " + buildNames + " -prune -exec du -s -B1 {} +";
  std::size_t kept = 0;
  long walked = 0;
  auto scan = [&] { kept = wholeBuildScan(projects, clock); };
  auto find = [&] { bench::runQuietly(findDu); };
  auto inspect = [&] {
    if (!inspectTree(review, clock)) std::fprintf(stderr, "the review tree was refused\n");
  };
  auto plainWalk = [&] { walked = fstatatWalk(::open(review.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); };
  auto unit = [&] { allocatedSize(wide); };
  auto duUnit = [&] { bench::runQuietly("du -s -B1 '" + wide + "'"); };
  auto listSkewed = [&] { listChildren(skewed); };
  auto duSkewed = [&] { bench::runQuietly("du -s -B1 '" + skewed + "'/*"); };
  auto listWide = [&] { listChildren(wide); };
  auto duWide = [&] { bench::runQuietly("du -s -B1 '" + wide + "'/*"); };

  std::vector<Row> rows{
      {"whole build scan, 40 projects, warm", "find -prune -exec du", scan, find, false, 0.5},
      {"whole build scan, 40 projects, cold", "find -prune -exec du", scan, find, true, 0.6},
      {"review of 74,801 entries, warm", "one-thread fstatat walk", inspect, plainWalk, false, 1.6},
      {"one big unit, cold", "du -s -B1", unit, duUnit, true, 0.7},
      {"one big unit, warm", "du -s -B1", unit, duUnit, false, 0.85},
      {"list, one child 78 %, warm", "du -s -B1 DIR/*", listSkewed, duSkewed, false, 0.5},
      {"list, 40 balanced children, warm", "du -s -B1 DIR/*", listWide, duWide, false, 0.5},
  };
  std::erase_if(rows, [&](const Row& row) { return !wanted(row.measure); });
  for (int round = 0; round < rounds; ++round) {
    for (auto& row : rows) {
      if (row.cold && !canDrop) continue;
      // Alternate which goes first, so neither always meets the other's cache.
      if (round % 2 == 0) {
        timed(row.cold, row.ours, row.best, row.processor);
        timed(row.cold, row.theirs, row.bestReference, row.processorReference);
      } else {
        timed(row.cold, row.theirs, row.bestReference, row.processorReference);
        timed(row.cold, row.ours, row.best, row.processor);
      }
    }
  }

  // The memory a review keeps per entry it records: heap chunks in use and the large blocks
  // the allocator maps on their own (a snapshot's entry table is one).
  auto inUse = [] {
    const auto info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  const std::size_t before = inUse();
  auto held = inspectTree(review, clock);
  const std::size_t after = inUse();
  const double perEntry = held ? static_cast<double>(after - before) / static_cast<double>(held->entries.size()) : 0;

  std::printf("projects tree: %zu findings kept; review tree: %ld entries\n", kept, walked);
  std::printf("%-40s %-26s %10s %10s %7s %6s %13s %13s\n", "measure", "against", "ours ms", "ref ms", "ratio", "goal",
              "ours cpu ms", "ref cpu ms");
  for (const auto& row : rows) {
    if (row.cold && !canDrop) {
      std::printf("%-40s %-26s (cold rows need root to drop the page cache)\n", row.measure, row.reference);
      continue;
    }
    std::printf("%-40s %-26s %10.1f %10.1f %6.2fx %5.2fx %-6s %13.1f %13.1f\n", row.measure, row.reference, row.best,
                row.bestReference, row.best / row.bestReference, row.goal,
                row.best / row.bestReference <= row.goal ? "met" : "MISSED", row.processor, row.processorReference);
  }
  std::printf("%-40s %-26s %10.0f B/entry (goal 300)\n", "snapshot memory", "", perEntry);
  bench::removeTree(home + "/..");
  return 0;
}
