#pragma once

#include "platform/workspace.h"

namespace orvane {

// Opens with xdg-open; reveals through org.freedesktop.FileManager1.ShowItems (gdbus).
class LinuxWorkspace final : public Workspace {
 public:
  bool open(const std::string& path) override;
  bool revealInFileViewer(const std::string& path) override;
};

}  // namespace orvane
