/*
 * Both attempts use the same path, and the reveal runs only when opening fails.
 */
#include "core/open_trash.h"

#include "core/locations.h"
#include "platform/workspace.h"

namespace orvane {

void openTrash(Workspace& workspace) {
  if (!workspace.open(trashFolder())) workspace.revealInFileViewer(trashFolder());
}

}  // namespace orvane
