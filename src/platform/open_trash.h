#pragma once

namespace orvane {

class Workspace;

// Shows the Trash: the file manager's Trash view, else the Trash folder, else the folder
// selected in a file viewer. Returns at once; each fallback runs when the one before fails.
void openTrash(Workspace& workspace);

}  // namespace orvane
