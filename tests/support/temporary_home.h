#pragma once

// Every test program runs under a temporary HOME and XDG folders made here, before any code
// reads them, and removed afterwards. The real ones are never touched.

#include <filesystem>

namespace orvane::test {

class TemporaryHome {
 public:
  TemporaryHome();
  ~TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

 private:
  std::filesystem::path root_;
};

}  // namespace orvane::test
