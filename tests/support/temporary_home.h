#pragma once

// Every test program runs under a temporary HOME and XDG folders made here, before any code
// reads them, and removed afterwards. The real ones are never touched.

#include <filesystem>

namespace orvane::test {

class TemporaryHome {
 public:
  // A new folder with a random name in the temporary directory.
  TemporaryHome();
  // Exactly `root`, made anew (a leftover of an interrupted run there is removed first), for a
  // program that must see the same paths every run and keeps the place its own.
  explicit TemporaryHome(std::filesystem::path root);
  ~TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

 private:
  std::filesystem::path root_;
};

}  // namespace orvane::test
