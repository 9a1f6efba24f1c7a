#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace orvane::cli {

// One line of progress on standard error that rewrites itself, shown only on a terminal.
// Safe from any thread; the line is cleared when the object goes away.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
  ~ProgressLine() { clear(); }

  void show(std::string_view text);
  void clear();

 private:
  std::ostream& err_;
  const bool enabled_;
  std::mutex lock_;
  bool shown_ = false;
};

}  // namespace orvane::cli
