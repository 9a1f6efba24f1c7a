#include "cli/cli_commands.h"

#include <functional>
#include <map>

#include "cli/display_text.h"
#include "safety/protection.h"

namespace orvane::cli {
namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: orvane-cli COMMAND [ARGS]\n"
    "\n"
    "Orvane shows how full your drives are and helps reclaim space safely:\n"
    "nothing is ever deleted, only moved to the Trash after a review.\n"
    "\n"
    "commands:\n"
    "  protect PATH...   each path's protection sentence, or \"not protected\"\n"
    "  help              this text\n";

using Arguments = std::vector<std::string>;

int usageError(std::ostream& err, const std::string& message) {
  err << "orvane-cli: " << message << " (see orvane-cli --help)\n";
  return kUsageError;
}

int protect(const Arguments& paths, std::ostream& out, std::ostream& err) {
  if (paths.empty()) return usageError(err, "protect needs at least one PATH");
  for (const auto& path : paths) {
    auto reason = protectionReason(path);
    out << displayPath(path) << ": " << (reason ? *reason : "not protected") << "\n";
  }
  return 0;
}

}  // namespace

int run(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty() || arguments[0] == "help" || arguments[0] == "--help" || arguments[0] == "-h") {
    out << kUsage;
    return 0;
  }
  using Command = std::function<int(const Arguments&, std::ostream&, std::ostream&)>;
  static const std::map<std::string, Command> commands{{"protect", protect}};
  auto command = commands.find(arguments[0]);
  if (command == commands.end()) return usageError(err, "unknown command \"" + displayPath(arguments[0]) + "\"");
  return command->second(Arguments(arguments.begin() + 1, arguments.end()), out, err);
}

}  // namespace orvane::cli
