/*
 * Finds known programs among the running processes by the folders they were started from. current
 * lists the numeric entries under the proc root, reads each one's executable link and command
 * line, and lets knownProgramOf compare both with the table.
 */
#include "platform/proc_running_applications.h"

#include <algorithm>
#include <cstdlib>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

bool hasFolder(std::string_view path, std::string_view folder) {
  bool found = false;
  forEachPathName(path, [&](std::string_view name) {
    // Whole names are compared, so "/opt/android-studio/bin/java" matches and
    // "/opt/android-studio-2/bin/java" does not. Returning false ends the walk, keeping a later
    // name from overwriting the match.
    found = name == folder;
    return !found;
  });
  return found;
}

std::vector<long> processIDs(const std::string& procRoot) {
  std::vector<long> ids;
  auto names = listNames(procRoot);
  if (!names) return ids;
  for (const auto& name : names.value()) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    ids.push_back(std::strtol(name.c_str(), nullptr, 10));
  }
  // Sorted as numbers, so 9 comes before 10.
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

const KnownProgram* knownProgramOf(std::string_view executable, std::string_view commandLine) {
  // Without a NUL, find returns npos and the whole text counts as the first argument.
  const std::string_view firstArgument = commandLine.substr(0, commandLine.find('\0'));
  for (const auto& program : kKnownPrograms)
    if (hasFolder(executable, program.folderName) || hasFolder(firstArgument, program.folderName)) return &program;
  return nullptr;
}

std::vector<RunningApplication> ProcRunningApplications::current() const {
  std::vector<RunningApplication> running;
  for (long id : processIDs(procRoot_)) {
    const std::string process = procRoot_ + "/" + std::to_string(id);
    auto executable = linkDestination(process + "/exe");
    auto commandLine = readWholeFile(process + "/cmdline");
    // A failed read becomes an empty view, so a process can still match on the other value. Two
    // processes of one program give two entries.
    const KnownProgram* program = knownProgramOf(executable ? std::string_view(executable.value()) : std::string_view(),
                                                 commandLine ? std::string_view(commandLine.value()) : std::string_view());
    if (program)
      running.push_back({std::string(program->bundleIdentifier), std::string(program->localizedName)});
  }
  return running;
}

}  // namespace orvane
