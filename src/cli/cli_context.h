#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "core/clock.h"
#include "services/access.h"
#include "services/settings_store.h"

namespace orvane::cli {

// What every command runs with.
struct Context {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool json = false;
  bool progress = false;  // standard error is a terminal
  const Clock& clock;
  Access& access;                      // the desktop program's stored grants
  SettingsStore& settings;             // the desktop program's settings
  std::vector<std::string> runGrants;  // --grant folders, for this run only
  // Told on standard error should the output be lost: what was or was not moved.
  std::string lostOutputNote;
};

inline constexpr int kSuccess = 0;
inline constexpr int kSomethingRefused = 1;
inline constexpr int kUsageError = 2;

// One line on standard error, nothing done. The message is shown with shownPath here, once.
int usageError(std::ostream& err, const std::string& message);
inline int usageError(Context& context, const std::string& message) { return usageError(context.err, message); }

// A path argument made absolute (against the working folder) and standardized; below the
// home folder it is spelled from the home's real path.
std::string absolutePath(const std::string& argument);

}  // namespace orvane::cli
