#pragma once

#include "core/result.h"

namespace orvane {

// The program's own entry among the programs the desktop starts at login.
class LoginItem {
 public:
  virtual ~LoginItem() = default;
  virtual Status setEnabled(bool on) = 0;
  // What the desktop will actually do at the next login.
  virtual bool enabled() const = 0;
};

}  // namespace orvane
