#pragma once

#include "core/clock.h"
#include "core/directory.h"
#include "platform/trash.h"

namespace orvane {

// The freedesktop.org Trash: the home trash for items on the same file system as
// $XDG_DATA_HOME, the top-directory trash ($topdir/.Trash/$uid, else $topdir/.Trash-$uid)
// for items on other drives.
//
// Order of a move: the item's parent is opened without following any link and the item's
// identity checked through it; the .trashinfo file is created exclusively; identity and
// parent are checked again; the item is renamed into files/ relative to the parent's
// descriptor without replacing anything. A failed rename removes the info file it made.
class FreedesktopTrash final : public Trash {
 public:
  explicit FreedesktopTrash(const Clock& clock = systemClock()) : clock_(clock) {}
  Result<std::string> moveToTrash(const std::string& location, const ItemIdentity& expected) override;

 private:
  const Clock& clock_;
};

// Opens a folder by an absolute path without following a link in any component.
Result<Directory> openFolderWithoutLinks(const std::string& path);

}  // namespace orvane
