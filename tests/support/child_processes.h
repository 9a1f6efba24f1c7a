#pragma once

// Runs work in separate processes, as the desktop program and command-line runs would be.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace orvane::test {

// Forks `count` children, each running work(i) and exiting with its result; waits for all.
// True when every child exited with 0.
inline bool runInChildren(int count, const std::function<int(int)>& work) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(work(i));
    if (pid < 0) return false;
    children.push_back(pid);
  }
  bool allDone = true;
  for (pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) allDone = false;
  }
  return allDone;
}

}  // namespace orvane::test
