#pragma once

// A child process that uses a file or folder the way a running program would: its working
// folder inside it, an open file, a mapped file, or its working folder there from another
// mount namespace. Named "holder"; killed and waited for when the object ends.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace orvane::test {

class HoldingProcess {
 public:
  enum class Use { workingFolder, openFile, mappedFile, workingFolderInOtherNamespace };

  HoldingProcess(Use use, const std::string& path) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::prctl(PR_SET_NAME, "holder", 0, 0, 0);
      char ok = holdInChild(use, path) ? '1' : '0';
      (void)!::write(ready[1], &ok, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = '0';
    held_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
  }
  ~HoldingProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  HoldingProcess(const HoldingProcess&) = delete;
  HoldingProcess& operator=(const HoldingProcess&) = delete;

  // Whether the child holds its use (another mount namespace needs root).
  bool holds() const { return held_; }
  pid_t pid() const { return pid_; }
  // The refusal a review gives for what it holds.
  std::string sentence() const {
    return "In use by holder (process " + std::to_string(pid_) + "). Close it, then review again.";
  }

 private:
  // Only system calls here: the child of a threaded program.
  static bool holdInChild(Use use, const std::string& path) {
    switch (use) {
      case Use::workingFolderInOtherNamespace:
        if (::unshare(CLONE_NEWNS) != 0) return false;
        [[fallthrough]];
      case Use::workingFolder:
        return ::chdir(path.c_str()) == 0;
      case Use::openFile:
        return ::open(path.c_str(), O_RDONLY) >= 0;
      case Use::mappedFile: {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) return false;
        void* mapped = ::mmap(nullptr, 1, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);  // the mapping alone keeps it in use
        return mapped != MAP_FAILED;
      }
    }
    return false;
  }

  pid_t pid_ = -1;
  bool held_ = false;
};

}  // namespace orvane::test
