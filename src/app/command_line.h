#pragma once

// The desktop program's few arguments.

#include <optional>
#include <string>
#include <vector>

namespace orvane::app {

struct Options {
  bool help = false;
  bool loginItem = false;  // started by the desktop session's autostart entry
};

struct ParsedOptions {
  Options options;
  std::optional<std::string> error;  // one line for standard error
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);

extern const char* const kUsage;
extern const char* const kNoDisplay;
extern const char* const kAlreadyRunning;

// Whether a window can be shown: a display server, or a platform chosen explicitly.
bool displayAvailable();

}  // namespace orvane::app
