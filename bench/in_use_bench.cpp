// The pass over /proc that tells which files processes use, with 500 more processes running
// (each with its working folder in a folder of its own and three open files), against the
// same pass over the machine's processes alone, and against the bare reads the pass cannot
// do without (every process's maps read and fd folder listed, nothing parsed or stated).
// Prints milliseconds, best of five, of the wall clock and of this process's processor time
// (every thread's, the system calls' share included), which a loaded machine disturbs less.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench_tree.h"
#include "core/file_system.h"
#include "platform/files_in_use.h"

namespace {

// Reads every /proc/PID/maps and lists every /proc/PID/fd: the floor under any such pass.
std::size_t bareReads() {
  std::size_t bytes = 0;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  char buffer[16384];
  while (const dirent* entry = ::readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    const int maps = ::open((folder + "/maps").c_str(), O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
      for (ssize_t got; (got = ::read(maps, buffer, sizeof buffer)) > 0;) bytes += static_cast<std::size_t>(got);
      ::close(maps);
    }
    if (DIR* fds = ::opendir((folder + "/fd").c_str())) {
      while (::readdir(fds)) ++bytes;
      ::closedir(fds);
    }
  }
  ::closedir(proc);
  return bytes;
}

double processorMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Timing {
  double wall = 0;
  double processor = 0;
};

Timing bestOf(int runs, const std::function<void()>& work) {
  Timing best{1e300, 1e300};
  for (int i = 0; i < runs; ++i) {
    const double started = processorMilliseconds();
    const double wall = orvane::bench::bestOf(1, work);
    best.processor = std::min(best.processor, processorMilliseconds() - started);
    best.wall = std::min(best.wall, wall);
  }
  return best;
}

}  // namespace

int main() {
  using namespace orvane;
  constexpr int kProcesses = 500;
  const std::string home = bench::useTemporaryHome();
  const std::string root = home + "/projects";

  FilesInUse alone;
  const Timing before = bestOf(5, [&] { alone = FilesInUse::read(); });

  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const std::string folder = root + "/p" + std::to_string(i);
    (void)createFolders(folder);
    for (int f = 0; f < 3; ++f) (void)writeAtomically(folder + "/f" + std::to_string(f), "x");
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(1);
      for (int f = 0; f < 3; ++f) (void)::open(("f" + std::to_string(f)).c_str(), O_RDONLY);
      for (;;) ::pause();
    }
    if (pid > 0) children.push_back(pid);
  }
  ::usleep(300'000);  // every child in its folder

  FilesInUse busy;
  const Timing with = bestOf(5, [&] { busy = FilesInUse::read(); });
  std::size_t read = 0;
  const Timing bare = bestOf(5, [&] { read += bareReads(); });
  for (pid_t pid : children) ::kill(pid, SIGKILL);
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  bench::removeTree(home);

  std::printf("                                                           wall ms   processor ms\n");
  std::printf("/proc pass, this machine's processes (%5zu files in use): %8.2f %10.2f\n", alone.files(),
              before.wall, before.processor);
  std::printf("/proc pass, %d more processes (%5zu files in use):   %8.2f %10.2f\n", kProcesses, busy.files(),
              with.wall, with.processor);
  std::printf("bare reads of every maps and fd folder, same processes: %8.2f %10.2f\n", bare.wall, bare.processor);
  std::printf("pass against bare reads: %.2fx wall, %.2fx processor\n", with.wall / bare.wall,
              with.processor / bare.processor);
  return busy.processes() >= static_cast<std::size_t>(kProcesses) && read > 0 ? 0 : 1;
}
