#include "platform/files_in_use.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "core/file_descriptor.h"
#include "platform/proc_maps.h"

namespace orvane {
namespace {

bool isNumber(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

std::vector<long> processIDs(const std::string& procRoot) {
  std::vector<long> ids;
  DIR* folder = ::opendir(procRoot.c_str());
  if (!folder) return ids;
  while (const dirent* entry = ::readdir(folder))
    if (isNumber(entry->d_name)) ids.push_back(std::strtol(entry->d_name, nullptr, 10));
  ::closedir(folder);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The identity of what a /proc link leads to. The link is followed (it names the file, not
// a path), and a network file system is not asked for fresh attributes.
std::optional<FileIdentity> identityThrough(int folder, const char* name) {
  struct statx status {};
  if (::statx(folder, name, AT_STATX_DONT_SYNC, STATX_INO, &status) != 0) return std::nullopt;
  return FileIdentity{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
}

std::optional<std::string> readAll(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  FileDescriptor file(fd);
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Everything one process uses, read through its /proc folder.
void readProcess(int processFolder, long process, FilesInUse& inUse) {
  for (const char* link : {"cwd", "root"})
    if (auto identity = identityThrough(processFolder, link)) inUse.add(*identity, process);

  const int fdFolder = ::openat(processFolder, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdFolder >= 0) {
    if (DIR* listing = ::fdopendir(fdFolder)) {
      while (const dirent* entry = ::readdir(listing))
        if (isNumber(entry->d_name))
          if (auto identity = identityThrough(fdFolder, entry->d_name)) inUse.add(*identity, process);
      ::closedir(listing);  // closes fdFolder too
    } else {
      ::close(fdFolder);
    }
  }

  if (auto maps = readAll(processFolder, "maps"))
    for (const FileIdentity& identity : mappedFiles(*maps)) inUse.add(identity, process);
}

}  // namespace

FilesInUse FilesInUse::read(const std::string& procRoot) {
  FilesInUse inUse;
  inUse.procRoot_ = procRoot;
  const long self = static_cast<long>(::getpid());
  const int root = ::open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return inUse;
  FileDescriptor proc(root);
  for (long pid : processIDs(procRoot)) {
    if (pid == self) continue;
    const std::string name = std::to_string(pid);
    const int folder = ::openat(proc.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) continue;  // ended since the listing
    FileDescriptor process(folder);
    readProcess(process.fd, pid, inUse);
  }
  return inUse;
}

std::optional<UsingProcess> FilesInUse::user(const FileIdentity& identity) const {
  auto found = users_.find(identity);
  if (found == users_.end()) return std::nullopt;
  const long pid = found->second;
  std::string program;
  const int folder = ::open((procRoot_ + "/" + std::to_string(pid)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    FileDescriptor process(folder);
    if (auto comm = readAll(process.fd, "comm")) program = programName(*comm);
  }
  return UsingProcess{pid, program.empty() ? std::string(kUnnamedProgram) : std::move(program)};
}

void FilesInUse::add(const FileIdentity& identity, long pid) { users_.try_emplace(identity, pid); }

std::size_t FilesInUse::processes() const {
  std::unordered_set<long> distinct;
  for (const auto& entry : users_) distinct.insert(entry.second);
  return distinct.size();
}

}  // namespace orvane
