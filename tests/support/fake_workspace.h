#pragma once

#include <string>
#include <vector>

#include "platform/workspace.h"

namespace orvane::test {

// Records what was asked of the file viewer.
class FakeWorkspace final : public Workspace {
 public:
  bool openSucceeds = true;
  std::vector<std::string> opened, revealed;

  bool open(const std::string& path) override {
    opened.push_back(path);
    return openSucceeds;
  }
  bool revealInFileViewer(const std::string& path) override {
    revealed.push_back(path);
    return true;
  }
};

}  // namespace orvane::test
