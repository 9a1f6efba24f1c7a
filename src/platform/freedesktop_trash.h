#pragma once

#include <functional>

#include "core/clock.h"
#include "core/directory.h"
#include "platform/trash.h"

namespace orvane {

// The freedesktop.org Trash: the home trash for items on the same file system as
// $XDG_DATA_HOME, the top-directory trash ($topdir/.Trash/$uid, else $topdir/.Trash-$uid)
// for items on other drives.
//
// Order of a move: the item's parent is opened without following any link and the item's
// identity checked through it; the .trashinfo file is written whole and linked into place
// (trash_record.h); identity and parent are checked again; the item is renamed into files/
// relative to the parent's descriptor without replacing anything. A failed rename removes
// the info file it made.
class FreedesktopTrash final : public Trash {
 public:
  explicit FreedesktopTrash(const Clock& clock = systemClock()) : clock_(clock) {}
  Result<TrashedItem> moveToTrash(const std::string& location, const ItemIdentity& expected) override;
  void settle(const TrashedItem& item) override;
  Status putBack(const TrashedItem& item) override;
  std::vector<InterruptedMove> recoverInterruptedMoves(const std::vector<std::string>& originals) override;

  // For tests: runs right before the rename, after the last checks, with the item's path.
  void setLastMomentHook(std::function<void(const std::string&)> hook) { lastMoment_ = std::move(hook); }

 private:
  const Clock& clock_;
  std::function<void(const std::string&)> lastMoment_;
};

// Opens a folder by an absolute path without following a link in any component.
Result<Directory> openFolderWithoutLinks(const std::string& path);

// The home trash by its real path: $XDG_DATA_HOME/Trash with every link above it resolved,
// the same for a move and a put back.
std::string homeTrashFolder();

// Whether a folder is a Trash folder the program moves into: the home trash, or this user's
// own trash at the top of a drive ($topdir/.Trash/$uid or $topdir/.Trash-$uid).
bool isOwnTrashFolder(const std::string& folder);

// The Trash folders a move of `original` would use, without creating any: the home trash for
// the home trash's file system, else this user's top-directory trashes on its drive.
std::vector<std::string> trashFoldersFor(const std::string& original);

// What the Path= of the info files in a Trash folder is relative to: empty for the home trash
// (absolute paths), else the top directory of its drive.
std::string trashPathBase(const std::string& folder);

}  // namespace orvane
