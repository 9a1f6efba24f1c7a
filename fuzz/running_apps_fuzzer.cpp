// What a process is, from /proc/PID/exe and /proc/PID/cmdline, which any program sets for
// itself. The input is the executable's path, a newline, then the command line. A process is
// a known program exactly when a whole name in the path of its executable or first argument
// is that program's folder; a name that only contains it, or a later argument, never counts.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/proc_running_applications.h"

using namespace orvane;
using fuzz::require;

namespace {

std::vector<std::string_view> namesOf(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1)
    names.push_back(path.substr(start, slash - start));
  names.push_back(path.substr(start));
  return names;
}

bool holdsName(std::string_view path, std::string_view name) {
  for (auto each : namesOf(path))
    if (each == name) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::bytesOf(data, size);
  const std::size_t newline = input.find('\n');
  const std::string_view executable = input.substr(0, newline);
  const std::string_view commandLine = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  const std::string_view firstArgument = commandLine.substr(0, commandLine.find('\0'));

  const KnownProgram* program = knownProgramOf(executable, commandLine);
  const KnownProgram* expected = nullptr;
  for (const auto& known : kKnownPrograms)
    if (!expected && (holdsName(executable, known.folderName) || holdsName(firstArgument, known.folderName)))
      expected = &known;
  require(program == expected, "a process is the program whose folder its executable or first argument names");
  return 0;
}
