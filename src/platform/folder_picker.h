#pragma once

#include <optional>
#include <string>

namespace orvane {

// Lets the user choose one folder (the desktop's dialog; a fake in tests).
class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  virtual std::optional<std::string> chooseFolder(const std::string& startingAt, const std::string& message,
                                                  const std::string& prompt) = 0;
};

}  // namespace orvane
