// Review and clean of one large folder as whole `orvane-cli` processes, against `du -s -B1`
// and the fstatat walk on one and on two threads (fstatat_walk), as ratios measured in one
// run: each round runs every command once, in an order that alternates, and the median of
// the rounds counts. Cold rows drop the page cache before every run (root only; otherwise
// they are left out). Every clean moves a fresh copy of the tree, made before its timing
// starts; the references walk the tree it was copied from.
//
// The command line runs under faketime an hour ahead, as its tests do, so that the freshly
// made trees pass the recent-change rule; the references run under it too, alike.
// With strace on the PATH, the statx calls per entry of a review and of a clean are counted.
//
//   cleanup_process_bench [ROUNDS]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench_tree.h"

extern char** environ;

namespace {

constexpr int kEntries = 74'801;

using Command = std::vector<std::string>;

bool dropCaches() {
  ::sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  return static_cast<bool>(drop << "3\n") && static_cast<bool>(drop.flush());
}

// Runs a command with its output discarded; its exit status.
int run(const Command& command) {
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = -1;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(child, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Command underFaketime(Command command) {
  command.insert(command.begin(), {"faketime", "-f", "+1h"});
  return command;
}

bool onPath(const std::string& program) {
  return run({"sh", "-c", "command -v " + program}) == 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A contender: what to run, and what to do untimed before each run (a fresh copy).
struct Contender {
  std::string name;
  std::function<Command()> prepare;
  std::vector<double> warm, cold;
};

double timed(bool cold, Contender& contender) {
  Command command = contender.prepare();
  if (cold) dropCaches();
  auto start = std::chrono::steady_clock::now();
  if (run(command) != 0) std::fprintf(stderr, "failed: %s\n", contender.name.c_str());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The statx calls of one command and its threads, from strace's summary.
long statxCalls(const Command& command, const std::string& summary) {
  Command traced{"strace", "-f", "-c", "-e", "trace=statx", "-o", summary};
  traced.insert(traced.end(), command.begin(), command.end());
  run(traced);
  std::ifstream in(summary);
  std::string line;
  std::regex row(R"(^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(\d+\s+)?statx\s*$)");
  while (std::getline(in, line)) {
    std::smatch match;
    if (std::regex_match(line, match, row)) return std::stol(match[1]);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (!onPath("faketime")) {
    std::fprintf(stderr, "faketime is needed (scripts/setup-deps installs it)\n");
    return 1;
  }
  const std::string home = orvane::bench::useTemporaryHome();
  const std::string work = home + "/work", big = work + "/big", trash = home + "/.local/share/Trash";
  std::printf("generating a tree of %d entries...\n", kEntries);
  orvane::bench::makeFlatTree(big, kEntries);
  const bool canDrop = dropCaches();

  int copies = 0;
  std::string copy;
  auto freshCopy = [&] {
    // The bench's own copies, made and removed untimed.
    std::filesystem::remove_all(trash);
    if (!copy.empty()) std::filesystem::remove_all(copy);
    copy = work + "/copy" + std::to_string(copies++);
    orvane::bench::runQuietly("cp -a '" + big + "' '" + copy + "'");
    return copy;
  };
  const Command review = underFaketime({ORVANE_CLI, "--grant", work, "review", "--manual", big});
  auto clean = [&](const std::string& item) {
    return underFaketime({ORVANE_CLI, "--grant", work, "clean", "--manual", item, "--yes"});
  };

  std::vector<Contender> contenders{
      {"review --manual", [&] { return review; }, {}, {}},
      {"clean --manual --yes", [&] { return clean(freshCopy()); }, {}, {}},
      {"fstatat walk, 1 thread", [&] { return underFaketime({FSTATAT_WALK, big}); }, {}, {}},
      {"fstatat walk, 2 threads", [&] { return underFaketime({FSTATAT_WALK, "--threads", "2", big}); }, {}, {}},
      {"du -s -B1", [&] { return underFaketime({"du", "-s", "-B1", big}); }, {}, {}},
  };
  run(contenders[2].prepare());  // a first walk, so the first warm round is warm

  for (int round = 0; round < rounds; ++round) {
    for (bool cold : {false, true}) {
      if (cold && !canDrop) continue;
      for (std::size_t i = 0; i < contenders.size(); ++i) {
        // Forward in even rounds, backward in odd ones: no contender always follows the same one.
        Contender& contender = contenders[round % 2 == 0 ? i : contenders.size() - 1 - i];
        (cold ? contender.cold : contender.warm).push_back(timed(cold, contender));
      }
    }
  }

  std::printf("tree: %d entries; %d rounds, median ms of each; ratios against the one-thread walk\n", kEntries, rounds);
  const double goals[][2] = {{1.0, 0.8}, {2.5, 0}, {0, 0}, {0, 0}, {0, 0}};
  for (bool cold : {false, true}) {
    if (cold && !canDrop) {
      std::printf("(cold rows need root to drop the page cache)\n");
      continue;
    }
    std::printf("%s\n%-26s %10s %8s %9s %8s %s\n", cold ? "cold" : "warm", "command", "ms", "÷walk1", "÷walk2",
                "÷du", "goal (÷walk1)");
    const double walk1 = median(cold ? contenders[2].cold : contenders[2].warm);
    const double walk2 = median(cold ? contenders[3].cold : contenders[3].warm);
    const double du = median(cold ? contenders[4].cold : contenders[4].warm);
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      const double ms = median(cold ? contenders[i].cold : contenders[i].warm);
      const double goal = goals[i][cold ? 1 : 0];
      std::printf("%-26s %10.1f %7.2fx %8.2fx %7.2fx", contenders[i].name.c_str(), ms, ms / walk1, ms / walk2, ms / du);
      if (goal > 0) std::printf("  %.1fx %s", goal, ms / walk1 <= goal ? "met" : "MISSED");
      std::printf("\n");
    }
  }

  if (onPath("strace")) {
    const std::string summary = home + "/strace.txt";
    const long reviewed = statxCalls(review, summary);
    const long cleaned = statxCalls(clean(freshCopy()), summary);
    std::printf("statx per entry: review %.2f, clean %.2f\n", static_cast<double>(reviewed) / kEntries,
                static_cast<double>(cleaned) / kEntries);
  } else {
    std::printf("(statx counts need strace)\n");
  }
  orvane::bench::removeTree(home + "/..");
  return 0;
}
