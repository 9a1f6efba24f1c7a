#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/workspace.h"

namespace orvane::test {

// Records what was asked of the desktop. Outcomes come at once, or, with `hold` set, only
// when the test calls `answerHeld` (a desktop that takes its time).
class FakeWorkspace final : public Workspace {
 public:
  bool openSucceeds = true;
  bool revealSucceeds = true;
  bool urlSucceeds = true;
  bool hold = false;
  std::vector<std::string> opened, revealed, urls;

  void open(const std::string& path, Completion done = {}) override {
    opened.push_back(path);
    answer(std::move(done), openSucceeds);
  }
  void revealInFileViewer(const std::string& path, Completion done = {}) override {
    revealed.push_back(path);
    answer(std::move(done), revealSucceeds);
  }
  void openUrl(const std::string& url, Completion done = {}) override {
    urls.push_back(url);
    answer(std::move(done), urlSucceeds);
  }

  // Delivers the outcomes held so far (and those their completions ask for next).
  void answerHeld() {
    while (!held_.empty()) {
      auto next = std::move(held_.front());
      held_.erase(held_.begin());
      next();
    }
  }

 private:
  void answer(Completion done, bool succeeded) {
    if (!done) return;
    if (hold) held_.push_back([done = std::move(done), succeeded] { done(succeeded); });
    else done(succeeded);
  }

  std::vector<std::function<void()>> held_;
};

}  // namespace orvane::test
