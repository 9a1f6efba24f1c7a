#include "platform/linux_workspace.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/file_uri.h"

extern char** environ;

namespace orvane {
namespace {

// Runs a program with the given arguments (no shell) and tells whether it succeeded.
bool runProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool LinuxWorkspace::open(const std::string& path) {
  // An absolute path never reads as an option.
  if (path.empty() || path.front() != '/') return false;
  return runProgram({"xdg-open", path});
}

bool LinuxWorkspace::revealInFileViewer(const std::string& path) {
  // The URI is fully percent-encoded, so it cannot break out of the quoted list.
  return runProgram({"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
                     "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
                     "['" + fileUri(path) + "']", ""});
}

}  // namespace orvane
