// The command table points at every command, which needs the whole program; parsing only
// looks commands up. Here each command stops the run instead: a parse that ran one is a fault.

#include <cstdio>
#include <cstdlib>

#include "cli/commands.h"

namespace orvane::cli {
namespace {

[[noreturn]] void ran(const char* command) {
  std::fprintf(stderr, "property failed: parsing ran the command %s\n", command);
  std::abort();
}

}  // namespace

int drivesCommand(const Arguments&, Context&) { ran("drives"); }
int describeCommand(const Arguments&, Context&) { ran("describe"); }
int protectCommand(const Arguments&, Context&) { ran("protect"); }
int cachesCommand(const Arguments&, Context&) { ran("caches"); }
int scanCommand(const Arguments&, Context&) { ran("scan"); }
int listCommand(const Arguments&, Context&) { ran("list"); }
int reviewCommand(const Arguments&, Context&) { ran("review"); }
int cleanCommand(const Arguments&, Context&) { ran("clean"); }
int grantsCommand(const Arguments&, Context&) { ran("grants"); }
int logCommand(const Arguments&, Context&) { ran("log"); }
int movedCommand(const Arguments&, Context&) { ran("moved"); }
int restoreCommand(const Arguments&, Context&) { ran("restore"); }
int ignoreCommand(const Arguments&, Context&) { ran("ignore"); }
int completionCommand(const Arguments&, std::ostream&, std::ostream&) { ran("completion"); }
int helpCommand(const Arguments&, std::ostream&, std::ostream&) { ran("help"); }

}  // namespace orvane::cli
