#include "platform/freedesktop_trash.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "core/file_descriptor.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/file_uri.h"

namespace orvane {
namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr int kNameAttempts = 1000;

std::string quoted(std::string_view name) { return "\u201C" + std::string(name) + "\u201D"; }

FsError refusal(int code, std::string sentence) { return FsError{code, std::move(sentence)}; }

FsError changedBeforeMove(std::string_view name) {
  return refusal(ESTALE, quoted(name) + " changed before it could be moved to the Trash; nothing was moved.");
}
FsError parentChanged(std::string_view name) {
  return refusal(ESTALE, "The folder holding " + quoted(name) +
                             " is a link or was replaced before the move; nothing was moved.");
}
FsError moveFailed(std::string_view name, const FsError& error) {
  return refusal(error.code, quoted(name) + " could not be moved to the Trash: " + error.description);
}

bool sameIdentity(const FileStat& stat, const ItemIdentity& identity) {
  return stat.device == identity.device && stat.inode == identity.inode;
}

// A Trash folder on the item's drive, with the place the info file's Path is relative to.
struct TrashPlace {
  std::string folder;
  std::string pathBase;  // empty: absolute paths (the home trash)
};

// Makes a folder of our own (mode 0700) unless it exists, then checks it is a real folder
// (not a link) that belongs to the user.
Status ensurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return FsError::fromErrno(errno);
  auto stat = statPath(path);
  if (!stat) return stat.error();
  if (stat->type() != EntryType::directory) return FsError::fromErrno(ENOTDIR);
  if (stat->owner != ::getuid()) return FsError::fromErrno(EPERM);
  return Done{};
}

std::optional<TrashPlace> homeTrash(dev_t device) {
  auto data = statPath(dataHome());
  if (!data && createFolders(dataHome())) data = statPath(dataHome());
  if (!data || data->device != device || !ensurePrivateFolder(trashFolder())) return std::nullopt;
  return TrashPlace{trashFolder(), {}};
}

// The mount point of the file system holding `folder`.
std::optional<std::string> topDirectory(std::string folder) {
  for (;;) {
    auto volume = isVolume(folder);
    if (!volume) return std::nullopt;
    if (*volume) return folder;
    if (folder == "/") return std::nullopt;
    folder = std::string(parentPath(folder));
  }
}

std::optional<TrashPlace> topDirectoryTrash(const std::string& parent, dev_t device) {
  auto top = topDirectory(parent);
  if (!top) return std::nullopt;
  auto topStat = statPath(*top);
  if (!topStat || topStat->device != device) return std::nullopt;
  const std::string uid = std::to_string(::getuid());

  // $topdir/.Trash only when it is a real sticky folder, never a link.
  std::string shared = appendComponent(*top, ".Trash");
  auto sharedStat = statPath(shared);
  if (sharedStat && sharedStat->type() == EntryType::directory && (sharedStat->mode & S_ISVTX)) {
    std::string own = appendComponent(shared, uid);
    if (ensurePrivateFolder(own)) return TrashPlace{own, *top};
  }
  std::string own = appendComponent(*top, ".Trash-" + uid);
  if (!ensurePrivateFolder(own)) return std::nullopt;
  return TrashPlace{own, *top};
}

std::string deletionDate(WallTime now) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
  return buffer;
}

// Creates info/NAME.trashinfo exclusively; EEXIST means "try another name".
Status createInfoFile(const Directory& info, const std::string& name, const std::string& content) {
  std::string file = name + std::string(kInfoSuffix);
  FileDescriptor out{::openat(info.descriptor(), file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (out.fd < 0) return FsError::fromErrno(errno);
  Status written = writeFully(out.fd, content);
  if (written && ::fsync(out.fd) != 0) written = FsError::fromErrno(errno);
  // Our own info file, removed when it could not be written whole.
  if (!written) ::unlinkat(info.descriptor(), file.c_str(), 0);
  return written;
}

void removeInfoFile(const Directory& info, const std::string& name) {
  // Our own info file, made for a move that did not happen.
  std::string file = name + std::string(kInfoSuffix);
  ::unlinkat(info.descriptor(), file.c_str(), 0);
}

std::string candidateName(std::string_view base, int attempt) {
  std::string suffix = attempt == 0 ? std::string() : "." + std::to_string(attempt + 1);
  std::size_t room = kNameMax - kInfoSuffix.size() - suffix.size();
  return std::string(base.substr(0, room)) + suffix;
}

int renameWithoutReplacing(const Directory& from, const std::string& name, const Directory& to,
                           const std::string& target) {
  if (::renameat2(from.descriptor(), name.c_str(), to.descriptor(), target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // A file system without RENAME_NOREPLACE: the target is in our own files/ folder, checked first.
  struct stat s;
  if (::fstatat(to.descriptor(), target.c_str(), &s, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(from.descriptor(), name.c_str(), to.descriptor(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

Result<Directory> openFolderWithoutLinks(const std::string& path) {
  // One component at a time, each opened with O_NOFOLLOW: a link anywhere fails the open.
  auto folder = Directory::open("/", Directory::FinalLink::refuse);
  const std::string full = standardized(path);
  for (auto name : pathComponents(full)) {
    if (!folder || name == "/") continue;
    folder = folder->openChild(name);
  }
  return folder;
}

Result<std::string> FreedesktopTrash::moveToTrash(const std::string& location, const ItemIdentity& expected) {
  const std::string item = standardized(location);
  const std::string parentText(parentPath(item));
  const std::string name(lastComponent(item));
  if (item == "/") return refusal(EINVAL, "The whole file system cannot be moved to the Trash.");

  auto parent = openFolderWithoutLinks(parentText);
  if (!parent) return parent.error().code == ENOENT ? changedBeforeMove(name) : parentChanged(name);
  auto parentStat = parent->stat();
  auto itemStat = parent->statChild(name);
  if (!parentStat || !itemStat || !sameIdentity(itemStat.value(), expected)) return changedBeforeMove(name);

  std::optional<TrashPlace> place = homeTrash(itemStat->device);
  if (!place) place = topDirectoryTrash(parentText, itemStat->device);
  if (!place)
    return refusal(EXDEV, "There is no Trash on the drive holding " + quoted(name) +
                              " that Orvane can use, and Orvane never copies items into the Trash; nothing was moved.");
  const std::string filesPath = appendComponent(place->folder, "files");
  const std::string infoPath = appendComponent(place->folder, "info");
  if (auto made = ensurePrivateFolder(filesPath); !made) return moveFailed(name, made.error());
  if (auto made = ensurePrivateFolder(infoPath); !made) return moveFailed(name, made.error());
  auto files = Directory::open(filesPath);
  auto info = Directory::open(infoPath);
  if (!files) return moveFailed(name, files.error());
  if (!info) return moveFailed(name, info.error());

  const std::string recorded = place->pathBase.empty() ? item : item.substr(place->pathBase.size() + 1);
  const std::string content = "[Trash Info]\nPath=" + percentEncodedPath(recorded) +
                              "\nDeletionDate=" + deletionDate(clock_.now()) + "\n";

  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string trashName = candidateName(name, attempt);
    auto created = createInfoFile(info.value(), trashName, content);
    if (!created && created.error().code == EEXIST) continue;
    if (!created) return moveFailed(name, created.error());

    // Last checks through the descriptors, right before the rename: the item is the reviewed
    // one, and its parent path still leads, without links, to the folder we hold open.
    auto stillItem = parent->statChild(name);
    auto parentNow = openFolderWithoutLinks(parentText);
    auto parentNowStat = parentNow ? parentNow->stat() : Result<FileStat>(parentNow.error());
    if (!parentNowStat || parentNowStat->device != parentStat->device || parentNowStat->inode != parentStat->inode) {
      removeInfoFile(info.value(), trashName);
      return parentChanged(name);
    }
    if (!stillItem || !sameIdentity(stillItem.value(), expected)) {
      removeInfoFile(info.value(), trashName);
      return changedBeforeMove(name);
    }

    int error = renameWithoutReplacing(parent.value(), name, files.value(), trashName);
    if (error == 0) return appendComponent(filesPath, trashName);
    removeInfoFile(info.value(), trashName);
    if (error == EEXIST || error == ENOTEMPTY) continue;
    if (error == EXDEV)
      return refusal(EXDEV, quoted(name) + " cannot be renamed into the Trash of its drive (it sits on another mount), "
                                           "and Orvane never copies items into the Trash; nothing was moved.");
    return moveFailed(name, FsError::fromErrno(error));
  }
  return moveFailed(name, FsError::fromErrno(EEXIST));
}

}  // namespace orvane
