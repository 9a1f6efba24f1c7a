#pragma once

#include <ostream>
#include <string>

namespace orvane::cli {

// Whether everything written so far has reached the stream's file.
bool outputWritten(std::ostream& out);

// The command's status, unless its output was lost: then a message on standard error, followed
// by `note` (what was moved, or that nothing was), and status 1, so a script never takes a lost
// result for success.
int finishOutput(std::ostream& out, std::ostream& err, int status, const std::string& note = {});

}  // namespace orvane::cli
