#include "platform/open_trash.h"

#include "core/locations.h"
#include "platform/workspace.h"

namespace orvane {

void openTrash(Workspace& workspace) { openTrash(workspace, trashFolder()); }

void openTrash(Workspace& workspace, const std::string& folder) {
  // File managers show their Trash view (with restore) for trash:///; the folder is the fallback.
  workspace.openUrl("trash:///", [&workspace, folder](bool opened) {
    if (opened) return;
    workspace.open(folder, [&workspace, folder](bool folderOpened) {
      if (!folderOpened) workspace.revealInFileViewer(folder);
    });
  });
}

}  // namespace orvane
