#pragma once

// The commands of orvane-cli, one function each; cli_commands.cpp routes to them.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "core/records.h"
#include "services/growth_history.h"

namespace orvane::cli {

struct Context;

int drivesCommand(const Arguments& arguments, Context& context);
int describeCommand(const Arguments& arguments, Context& context);
int protectCommand(const Arguments& arguments, Context& context);
int cachesCommand(const Arguments& arguments, Context& context);
int scanCommand(const Arguments& arguments, Context& context);
int listCommand(const Arguments& arguments, Context& context);
int reviewCommand(const Arguments& arguments, Context& context);
int cleanCommand(const Arguments& arguments, Context& context);
int grantsCommand(const Arguments& arguments, Context& context);
int ignoreCommand(const Arguments& arguments, Context& context);
int logCommand(const Arguments& arguments, Context& context);
int movedCommand(const Arguments& arguments, Context& context);
int restoreCommand(const Arguments& arguments, Context& context);
// These two only print.
int completionCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int helpCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);

std::string_view verdictName(Verdict verdict);
// byteText, or a dash for a size that could not be measured.
std::string sizeText(std::int64_t bytes);
// "2026-12-03T10:00:00Z".
std::string utcTimeText(WallTime time);
// The count of `-n N`, the only option taken; `count` without it, nothing when malformed.
std::optional<std::size_t> countArgument(const Arguments& arguments, std::size_t count);

}  // namespace orvane::cli
