#pragma once

// What `review` and `clean` are asked to look at: cache categories, the findings of a build-file
// scan, or paths picked by hand, turned into the same requests the desktop program makes.

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/progress_line.h"
#include "core/records.h"

namespace orvane::cli {

struct Selection {
  enum class Source { cache, build, manual };
  Source source = Source::manual;
  std::vector<std::string> values;  // category ids, scan locations or paths
  std::vector<std::string> kinds;   // --kind filters of a build selection
  // --older-than: only findings whose project has not changed for this many days (an
  // unknown age never qualifies).
  std::optional<int> olderThanDays;
};

struct ParsedSelection {
  Selection selection;
  bool yes = false;
};

// The selection and a --yes (the line parser lets --yes through only for clean); or the usage
// error's message.
struct SelectionParse {
  std::optional<ParsedSelection> parsed;
  std::string error;
};
SelectionParse parseSelection(const Arguments& arguments);

CleanupInput selectionInput(const Selection& selection, const Context& context, ProgressLine& progress);

}  // namespace orvane::cli
