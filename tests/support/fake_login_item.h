#pragma once

#include <cerrno>
#include <optional>
#include <string>

#include "platform/login_item.h"

namespace orvane::test {

// A login item whose switch can be made to fail, and whose real status the test sets.
class FakeLoginItem final : public LoginItem {
 public:
  bool status = false;
  std::optional<std::string> failure;

  Status setEnabled(bool on) override {
    if (failure) return FsError{EACCES, *failure};
    status = on;
    return Done{};
  }
  bool enabled() const override { return status; }
};

}  // namespace orvane::test
