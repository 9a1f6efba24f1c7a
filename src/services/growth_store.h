#pragma once

// The growth history's file in the program's data folder. Written whole through a temporary
// file and a rename, under a lock shared by the desktop program and every command-line run,
// so no run loses another's measurements. A file that cannot be read as a history is set
// aside (renamed, never removed) with a line on the log, and the new measurements are kept.

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "core/records.h"
#include "services/growth_history.h"

namespace orvane {

class GrowthStore {
 public:
  // The program's own file: $XDG_DATA_HOME/orvane/growth.
  GrowthStore();
  explicit GrowthStore(std::string file);

  // What is kept; empty when there is nothing yet, or the file was damaged (and set aside).
  GrowthHistory read(std::ostream& log) const;

  // Adds the measurements taken at `time` and writes the file. The history as it was before
  // them, for the "since" of what was just measured. A file that cannot be written leaves a
  // line on the log and the measurements unkept.
  GrowthHistory record(const std::vector<std::pair<std::string, std::int64_t>>& measured, WallTime time,
                       std::ostream& log) const;

  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

}  // namespace orvane
