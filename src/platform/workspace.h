#pragma once

#include <string>

namespace orvane {

// The desktop's file viewer: opening a location and showing one selected.
class Workspace {
 public:
  virtual ~Workspace() = default;
  virtual bool open(const std::string& path) = 0;
  virtual bool revealInFileViewer(const std::string& path) = 0;
};

}  // namespace orvane
