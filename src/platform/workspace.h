#pragma once

#include <functional>
#include <string>

namespace orvane {

// The desktop's file viewer and URL handlers. Every call returns at once; the desktop may take
// seconds to answer (a D-Bus activation, a slow handler), so the outcome arrives later, on the
// thread that asked, through `done` when one is given.
class Workspace {
 public:
  using Completion = std::function<void(bool succeeded)>;

  virtual ~Workspace() = default;
  // Opens a file or folder (an absolute path) with its usual application.
  virtual void open(const std::string& path, Completion done = {}) = 0;
  // Shows the item selected in a file viewer window.
  virtual void revealInFileViewer(const std::string& path, Completion done = {}) = 0;
  // Opens a URL (mailto:, https:, trash:///) with the desktop's handler for its scheme.
  virtual void openUrl(const std::string& url, Completion done = {}) = 0;
};

}  // namespace orvane
