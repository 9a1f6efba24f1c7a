#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "services/access.h"

namespace orvane::cli {

using Arguments = std::vector<std::string>;

// What every command runs with.
struct Context {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool json = false;
  bool progress = false;  // standard error is a terminal
  const Clock& clock;
  Access& access;                      // the desktop program's stored grants
  std::vector<std::string> runGrants;  // --grant folders, for this run only
};

inline constexpr int kSuccess = 0;
inline constexpr int kSomethingRefused = 1;
inline constexpr int kUsageError = 2;

// One line on standard error, nothing done.
int usageError(Context& context, const std::string& message);

// A path argument made absolute (against the working folder) and standardized.
std::string absolutePath(const std::string& argument);

}  // namespace orvane::cli
