#include "platform/files_in_use.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <system_error>
#include <thread>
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

// What one pass reuses for every process, so that reading a process costs system calls
// and little else: the processes' paths, their maps text and their fd listings.
class PassReader {
 public:
  PassReader(int proc, FilesInUse& inUse) : proc_(proc), inUse_(inUse) {}

  // Everything one process uses. Its files are read by paths under /proc rather than through
  // a descriptor of its folder: that saves two calls a process, and a number taken by a new
  // process meanwhile only adds that process's files, which are in use as well.
  void readProcess(long pid) {
    const auto [end, error] = std::to_chars(path_, path_ + kNumberRoom, pid);
    if (error != std::errc()) return;
    name_ = end;
    *name_++ = '/';

    // A process with no memory is a kernel thread or one ending: it has no files of the
    // user's, so its other entries are not read. Its maps read, empty, says so.
    if (readMaps()) {
      if (mapsLength_ == 0) return;
      mapped_.clear();
      mappedFiles(std::string_view(maps_.data(), mapsLength_), mapped_);
      for (const FileIdentity& identity : mapped_) inUse_.add(identity, pid);
    }
    for (const char* link : {"cwd", "root"})
      if (auto identity = identityThrough(proc_, at(link))) inUse_.add(*identity, pid);
    readOpenFiles(pid);
  }

 private:
  // Room for the longest process number and the longest entry name after it.
  static constexpr std::size_t kNumberRoom = 20;

  const char* at(const char* entry) {
    std::strcpy(name_, entry);
    return path_;
  }

  // Reads the maps text into the buffer kept from process to process; it grows only for a
  // process with more mappings than any before it.
  bool readMaps() {
    const int fd = ::openat(proc_, at("maps"), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    FileDescriptor file(fd);
    mapsLength_ = 0;
    for (;;) {
      if (maps_.size() - mapsLength_ < kReadSize) maps_.resize(maps_.size() * 2 + kReadSize);
      const ssize_t got = ::read(file.fd, maps_.data() + mapsLength_, maps_.size() - mapsLength_);
      if (got < 0) return false;
      if (got == 0) return true;
      mapsLength_ += static_cast<std::size_t>(got);
    }
  }

  void readOpenFiles(long pid) {
    const int fd = ::openat(proc_, at("fd"), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    FileDescriptor folder(fd);
    for (;;) {
      const ssize_t got = ::getdents64(folder.fd, entries_, sizeof entries_);
      if (got <= 0) return;
      for (ssize_t offset = 0; offset < got;) {
        const auto* record = reinterpret_cast<const dirent64*>(entries_ + offset);
        offset += record->d_reclen;
        if (isNumber(record->d_name))
          if (auto identity = identityThrough(folder.fd, record->d_name)) inUse_.add(*identity, pid);
      }
    }
  }

  static constexpr std::size_t kReadSize = 16384;

  int proc_;
  FilesInUse& inUse_;
  char path_[kNumberRoom + 8] = {};
  char* name_ = path_;
  std::vector<char> maps_;
  std::size_t mapsLength_ = 0;
  std::vector<FileIdentity> mapped_;
  alignas(8) char entries_[8192];
};

// From this many processes on the pass is shared by two threads: the system calls of one
// thread alone take longer than the pass may.
constexpr std::size_t kSharedFrom = 64;

// Every `step`-th process from `first` on; one that ended since the listing reads as nothing.
void readEvery(int proc, const std::vector<long>& ids, std::size_t first, std::size_t step, FilesInUse& inUse) {
  PassReader reader(proc, inUse);
  for (std::size_t i = first; i < ids.size(); i += step) reader.readProcess(ids[i]);
}

}  // namespace

FilesInUse FilesInUse::read(const std::string& procRoot) {
  FilesInUse inUse;
  inUse.procRoot_ = procRoot;
  const int root = ::open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return inUse;
  FileDescriptor proc(root);
  std::vector<long> ids = processIDs(procRoot);
  std::erase(ids, static_cast<long>(::getpid()));
  if (ids.size() < kSharedFrom) {
    readEvery(proc.fd, ids, 0, 1, inUse);
    return inUse;
  }
  // Each thread with its own buffers and record, every other process each; merged, a file's
  // user is still the lowest-numbered process.
  FilesInUse other;
  std::thread second;
  try {
    second = std::thread([&] { readEvery(proc.fd, ids, 1, 2, other); });
  } catch (const std::system_error&) {
    readEvery(proc.fd, ids, 1, 2, other);  // no thread to be had: the same reads, one after the other
  }
  readEvery(proc.fd, ids, 0, 2, inUse);
  if (second.joinable()) second.join();
  for (const auto& [identity, pid] : other.users_) inUse.add(identity, pid);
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

void FilesInUse::add(const FileIdentity& identity, long pid) {
  auto [recorded, added] = users_.try_emplace(identity, pid);
  if (!added && pid < recorded->second) recorded->second = pid;
}

std::size_t FilesInUse::processes() const {
  std::unordered_set<long> distinct;
  for (const auto& entry : users_) distinct.insert(entry.second);
  return distinct.size();
}

}  // namespace orvane
