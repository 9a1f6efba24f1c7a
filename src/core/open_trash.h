#pragma once

namespace orvane {

class Workspace;

// Opens the Trash folder; if that fails, shows it selected in the file viewer.
void openTrash(Workspace& workspace);

}  // namespace orvane
