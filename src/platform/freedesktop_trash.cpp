#include "platform/freedesktop_trash.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/file_descriptor.h"
#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/trash_record.h"

namespace orvane {
namespace {

constexpr std::size_t kNameMax = 255;
constexpr int kNameAttempts = 1000;
// No record the program writes comes near this.
constexpr std::size_t kLongestPendingRecord = 64 * 1024;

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

// The home trash serves the file system the data folder really lives on: where
// $XDG_DATA_HOME is a link, that is its target's, not the link's.
std::optional<dev_t> homeTrashDevice() {
  auto data = statPath(resolved(dataHome()));
  if (!data && createFolders(dataHome())) data = statPath(resolved(dataHome()));
  if (!data) return std::nullopt;
  return data->device;
}

std::optional<TrashPlace> homeTrash(dev_t device) {
  const std::string folder = homeTrashFolder();
  if (homeTrashDevice() != device || !ensurePrivateFolder(folder)) return std::nullopt;
  return TrashPlace{folder, {}};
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

std::string candidateName(std::string_view base, int attempt) {
  std::string suffix = attempt == 0 ? std::string() : "." + std::to_string(attempt + 1);
  std::size_t room = kNameMax - kTrashInfoSuffix.size() - suffix.size();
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

Result<TrashedItem> FreedesktopTrash::moveToTrash(const std::string& location, const ItemIdentity& expected) {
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

  auto record = PendingInfoFile::write(info.value(), trashInfoText(item, place->pathBase, clock_.now()));
  if (!record) return moveFailed(name, record.error());
  auto giveUp = [&](FsError error) -> Result<TrashedItem> {
    removePendingName(info.value(), record->pendingName());
    return error;
  };

  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string trashName = candidateName(name, attempt);
    auto linked = record->linkAs(info.value(), trashName);
    if (!linked && linked.error().code == EEXIST) continue;
    if (!linked) return giveUp(moveFailed(name, linked.error()));

    // Last checks through the descriptors, right before the rename: the item is the reviewed
    // one, and its parent path still leads, without links, to the folder we hold open.
    auto stillItem = parent->statChild(name);
    auto parentNow = openFolderWithoutLinks(parentText);
    auto parentNowStat = parentNow ? parentNow->stat() : Result<FileStat>(parentNow.error());
    if (!parentNowStat || parentNowStat->device != parentStat->device || parentNowStat->inode != parentStat->inode) {
      removeInfoFile(info.value(), trashName);
      return giveUp(parentChanged(name));
    }
    if (!stillItem || !sameIdentity(stillItem.value(), expected)) {
      removeInfoFile(info.value(), trashName);
      return giveUp(changedBeforeMove(name));
    }
    if (lastMoment_) lastMoment_(item);

    int error = renameWithoutReplacing(parent.value(), name, files.value(), trashName);
    if (error == 0)
      return TrashedItem{appendComponent(filesPath, trashName), item, infoPath, trashName, record->pendingName()};
    removeInfoFile(info.value(), trashName);
    if (error == EEXIST || error == ENOTEMPTY) continue;
    if (error == EXDEV)
      return giveUp(refusal(EXDEV, quoted(name) + " cannot be renamed into the Trash of its drive (it sits on another "
                                                  "mount), and Orvane never copies items into the Trash; nothing was moved."));
    return giveUp(moveFailed(name, FsError::fromErrno(error)));
  }
  return giveUp(moveFailed(name, FsError::fromErrno(EEXIST)));
}

void FreedesktopTrash::settle(const TrashedItem& item) {
  if (auto info = Directory::open(item.infoFolder)) removePendingName(info.value(), item.pendingName);
}

Status FreedesktopTrash::putBack(const TrashedItem& item) {
  auto parent = openFolderWithoutLinks(std::string(parentPath(item.original)));
  if (!parent) return parent.error();
  auto files = Directory::open(std::string(parentPath(item.location)));
  if (!files) return files.error();
  const std::string name(lastComponent(item.original));
  // Only a rename that cannot replace anything: whatever now stands at the original place stays.
  if (::renameat2(files->descriptor(), item.name.c_str(), parent->descriptor(), name.c_str(), RENAME_NOREPLACE) != 0)
    return FsError::fromErrno(errno);
  if (auto info = Directory::open(item.infoFolder)) {
    removeInfoFile(info.value(), item.name);
    removePendingName(info.value(), item.pendingName);
  }
  return Done{};
}

std::vector<std::string> trashFoldersFor(const std::string& original) {
  std::string existing = standardized(original);
  auto stat = statPath(existing);
  while (!stat && existing != "/") {
    existing = std::string(parentPath(existing));
    stat = statPath(existing);
  }
  if (!stat) return {};
  if (homeTrashDevice() == stat->device) return {homeTrashFolder()};
  auto top = topDirectory(stat->type() == EntryType::directory ? existing : std::string(parentPath(existing)));
  if (!top) return {};
  const std::string uid = std::to_string(::getuid());
  return {appendComponent(appendComponent(*top, ".Trash"), uid), appendComponent(*top, ".Trash-" + uid)};
}

namespace {

// One Trash folder's unsettled moves: each temporary name of ours either stands alone (its
// record was never linked into place, or was removed) or shares its file with a record.
void recoverIn(const std::string& folder, std::vector<InterruptedMove>& found) {
  auto info = Directory::open(appendComponent(folder, "info"));
  auto files = Directory::open(appendComponent(folder, "files"));
  if (!info) return;
  auto names = info->entries();
  if (!names) return;
  const std::string topDirectory = trashPathBase(folder);

  for (const DirEntry& pending : names.value()) {
    if (!isPendingInfoName(pending.name)) continue;
    auto pendingStat = info->statChild(pending.name);
    // Only a record of the program's own: a regular file of this user under its temporary name.
    if (!pendingStat || pendingStat->type() != EntryType::regular || pendingStat->owner != ::getuid()) continue;
    if (pendingStat->links == 1) {
      // Never linked into place (or its record is gone): the rename comes after the link, so
      // nothing moved. Read without following a link or waiting, a record's size at most.
      auto content = info->readFileStart(pending.name, kLongestPendingRecord);
      auto parsed = content ? parseTrashInfo(content.value(), topDirectory) : std::nullopt;
      found.push_back(InterruptedMove{parsed ? parsed->originalPath : std::string(), std::nullopt, false});
    }
    if (pendingStat->links > 1) {
      for (const DirEntry& record : names.value()) {
        if (!record.name.ends_with(kTrashInfoSuffix)) continue;
        auto recordStat = info->statChild(record.name);
        if (!recordStat || recordStat->inode != pendingStat->inode || recordStat->device != pendingStat->device) continue;
        const std::string name = record.name.substr(0, record.name.size() - kTrashInfoSuffix.size());
        auto content = info->readFileStart(record.name, kLongestPendingRecord);
        auto parsed = content ? parseTrashInfo(content.value(), topDirectory) : std::nullopt;
        InterruptedMove move{parsed ? parsed->originalPath : std::string(), std::nullopt, true};
        auto arrived = files ? files->statChild(name) : Result<FileStat>(files.error());
        if (arrived || !arrived.error().isNoSuchFile())
          move.location = appendComponent(appendComponent(folder, "files"), name);
        else
          removeInfoFile(info.value(), name);
        found.push_back(std::move(move));
      }
    }
    removePendingName(info.value(), pending.name);
  }
}

}  // namespace

std::string homeTrashFolder() { return resolved(trashFolder()); }

bool isOwnTrashFolder(const std::string& folder) {
  if (folder == homeTrashFolder()) return true;
  const std::string uid = std::to_string(::getuid());
  const std::string_view name = lastComponent(folder);
  const std::string parent(parentPath(folder));
  if (name == ".Trash-" + uid) return isVolume(parent) == true;
  if (name == uid && lastComponent(parent) == ".Trash") return isVolume(std::string(parentPath(parent))) == true;
  return false;
}

std::string trashPathBase(const std::string& folder) {
  if (folder == trashFolder() || folder == homeTrashFolder()) return {};
  std::string top(parentPath(folder));
  return lastComponent(top) == ".Trash" ? std::string(parentPath(top)) : top;
}

std::vector<InterruptedMove> FreedesktopTrash::recoverInterruptedMoves(const std::vector<std::string>& originals) {
  // The home trash always: a record left under its temporary name after its move was logged
  // (a kill right before it was settled) has no open intent to lead here.
  std::vector<std::string> folders{homeTrashFolder()};
  for (const std::string& original : originals)
    for (std::string& folder : trashFoldersFor(original))
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  std::vector<InterruptedMove> found;
  for (const std::string& folder : folders) recoverIn(folder, found);
  return found;
}

}  // namespace orvane
