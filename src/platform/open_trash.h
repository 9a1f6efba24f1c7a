#pragma once

#include <string>

namespace orvane {

class Workspace;

// Shows the Trash: the file manager's Trash view, else the Trash folder, else the folder
// selected in a file viewer. Returns at once; each fallback runs when the one before fails.
void openTrash(Workspace& workspace);

// The same for one drive's Trash: the file manager's view lists every drive's Trash, so only
// the fallbacks use `folder`.
void openTrash(Workspace& workspace, const std::string& folder);

}  // namespace orvane
