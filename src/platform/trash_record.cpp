#include "platform/trash_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "core/file_descriptor.h"
#include "core/paths.h"
#include "core/uuid.h"
#include "platform/file_uri.h"

namespace orvane {
namespace {

constexpr std::string_view kHeader = "[Trash Info]";
constexpr std::string_view kPendingPrefix = ".orvane-pending-";

std::string deletionDate(WallTime now) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
  return buffer;
}

std::string infoFileName(std::string_view name) { return std::string(name) + std::string(kTrashInfoSuffix); }

}  // namespace

std::string trashInfoPath(std::string_view item, std::string_view topDirectory) {
  if (topDirectory.empty()) return std::string(item);
  // Below "/" the relative path starts right after it; below any other top directory, after its "/".
  if (topDirectory == "/") return std::string(item.substr(1));
  return std::string(item.substr(topDirectory.size() + 1));
}

std::string trashInfoText(std::string_view item, std::string_view topDirectory, WallTime deletion) {
  return std::string(kHeader) + "\nPath=" + percentEncodedPath(trashInfoPath(item, topDirectory)) +
         "\nDeletionDate=" + deletionDate(deletion) + "\n";
}

std::optional<TrashInfo> parseTrashInfo(std::string_view text, std::string_view topDirectory) {
  TrashInfo info;
  bool inGroup = false, sawPath = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      inGroup = line == kHeader;
      continue;
    }
    if (!inGroup) continue;
    if (line.starts_with("Path=") && !sawPath) {
      auto decoded = percentDecoded(line.substr(5));
      // No file name holds a NUL; a path with one would be cut short wherever it is used.
      if (!decoded || decoded->empty() || decoded->find('\0') != std::string::npos) return std::nullopt;
      info.originalPath = decoded->front() == '/' ? *decoded : appendComponent(topDirectory, *decoded);
      sawPath = true;
    } else if (line.starts_with("DeletionDate=")) {
      info.deletionDate = std::string(line.substr(13));
    }
  }
  if (!sawPath) return std::nullopt;
  return info;
}

bool isPendingInfoName(std::string_view name) { return name.starts_with(kPendingPrefix); }

Result<PendingInfoFile> PendingInfoFile::write(const Directory& info, std::string_view content) {
  // A fixed-length name of our own that never ends in ".trashinfo", so no reader takes it for a record.
  std::string name = std::string(kPendingPrefix) + Uuid::random().text();
  FileDescriptor out{::openat(info.descriptor(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (out.fd < 0) return FsError::fromErrno(errno);
  Status written = writeFully(out.fd, content);
  if (written && ::fsync(out.fd) != 0) written = FsError::fromErrno(errno);
  if (!written) {
    removePendingName(info, name);
    return written.error();
  }
  return PendingInfoFile(std::move(name));
}

Status PendingInfoFile::linkAs(const Directory& info, std::string_view name) const {
  const std::string target = infoFileName(name);
  if (::linkat(info.descriptor(), pendingName_.c_str(), info.descriptor(), target.c_str(), 0) != 0)
    return FsError::fromErrno(errno);
  return Done{};
}

Status removeInfoFile(const Directory& info, std::string_view name) {
  // Our own info file, made for a move that did not happen or was put back.
  if (::unlinkat(info.descriptor(), infoFileName(name).c_str(), 0) != 0) return FsError::fromErrno(errno);
  return Done{};
}

void removePendingName(const Directory& info, std::string_view pendingName) {
  // Our own temporary name; the record it linked to (if any) keeps its own name.
  ::unlinkat(info.descriptor(), std::string(pendingName).c_str(), 0);
}

}  // namespace orvane
