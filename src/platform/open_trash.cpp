#include "platform/open_trash.h"

#include "core/locations.h"
#include "platform/workspace.h"

namespace orvane {

void openTrash(Workspace& workspace) {
  // File managers show their Trash view (with restore) for trash:///; the folder is the fallback.
  workspace.openUrl("trash:///", [&workspace](bool opened) {
    if (opened) return;
    workspace.open(trashFolder(), [&workspace](bool folderOpened) {
      if (!folderOpened) workspace.revealInFileViewer(trashFolder());
    });
  });
}

}  // namespace orvane
