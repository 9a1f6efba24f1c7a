#pragma once

// Which files processes use right now: each process's working folder, root, open files and
// mapped files, matched by device and inode so that processes in other mount namespaces are
// matched too. One pass over /proc reads every process the user may read; a process that
// cannot be read, or vanishes during the pass, is passed over and the others still count.
// Many processes are read by two threads, each taking every other one.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_identity.h"

namespace orvane {

struct UsingProcess {
  long pid = 0;
  std::string program;  // its name, as /proc/PID/comm gives it
};

// The name given for a process whose name can no longer be read (it ended since the pass).
inline constexpr std::string_view kUnnamedProgram = "another program";

class FilesInUse {
 public:
  // Reads every process under `procRoot` except this one (whose own walks hold folders open).
  static FilesInUse read(const std::string& procRoot = "/proc");

  // The process (the lowest-numbered one) using the file, if any, with its name read now: a
  // name costs a read, so only a process that is found is named.
  std::optional<UsingProcess> user(const FileIdentity& identity) const;
  // Records `identity` as used by process `pid`; a file keeps its lowest-numbered user.
  void add(const FileIdentity& identity, long pid);

  std::size_t files() const { return users_.size(); }
  std::size_t processes() const;

 private:
  std::string procRoot_ = "/proc";
  std::unordered_map<FileIdentity, long, FileIdentityHash> users_;
};

}  // namespace orvane
