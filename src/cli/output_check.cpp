/*
 * Turns lost output into a failing status; the flush comes before the test because buffered text
 * can still fail on its way out.
 */
#include "cli/output_check.h"

#include "cli/cli_context.h"

namespace orvane::cli {

bool outputWritten(std::ostream& out) {
  out.flush();
  return !out.fail();
}

int finishOutput(std::ostream& out, std::ostream& err, int status, const std::string& note) {
  if (outputWritten(out)) return status;
  err << "orvane-cli: standard output could not be written\n" << note;
  err.flush();
  return kSomethingRefused;
}

}  // namespace orvane::cli
