#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/folder_picker.h"

namespace orvane::test {

// Answers every request with `answer` and remembers what it was asked.
class FakePicker final : public FolderPicker {
 public:
  std::optional<std::string> answer;
  std::vector<std::tuple<std::string, std::string, std::string>> asked;
  std::optional<std::string> chooseFolder(const std::string& start, const std::string& message,
                                          const std::string& prompt) override {
    asked.emplace_back(start, message, prompt);
    return answer;
  }
};

}  // namespace orvane::test
