/*
 * Turns the program's words into options and looks in the environment for a display. Parsing
 * prints nothing: it hands back the options and perhaps one error line, and main prints. The texts
 * main shows are kept here too.
 */
#include "app/command_line.h"

#include <cstdlib>

#include "core/shown_path.h"

namespace orvane::app {

const char* const kUsage =
    "Usage: orvane [--login-item]\n"
    "Opens Orvane's window: how full your drives are, and caches, build output and folders you\n"
    "can review and move to the Trash. Nothing is moved without a review you confirm.\n"
    "\n"
    "  --login-item   started at login by the desktop session\n"
    "  --help         show this help\n"
    "\n"
    "Without a display, use orvane-cli: the same checks and moves from the command line.\n";

const char* const kAlreadyRunning = "orvane: Orvane is already running.\n";

const char* const kNoDisplay = "orvane: no display to open a window on; use orvane-cli for the command line.\n";

// Stops at the first unknown word but keeps the flags set before it: "--help --x" gives both help
// and an error, so callers test the error first.
ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (const auto& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      parsed.options.help = true;
    } else if (argument == "--login-item") {
      parsed.options.loginItem = true;
    } else {
      parsed.error = "orvane: unknown option \u201C" + shownPath(argument) + "\u201D; see orvane --help";
      return parsed;
    }
  }
  return parsed;
}

bool displayAvailable() {
  // An empty variable counts as unset. No connection is tried, so true does not prove that a
  // display server answers.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace orvane::app
