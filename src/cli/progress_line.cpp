/*
 * Rewrites one terminal line: a carriage return goes back to its start, and ESC [K erases what a
 * longer earlier text left behind.
 */
#include "cli/progress_line.h"

#include "core/shown_path.h"

namespace orvane::cli {

void ProgressLine::show(std::string_view text) {
  if (!enabled_) return;
  std::lock_guard guard(lock_);
  err_ << "\r" << shownPath(text) << "\x1b[K" << std::flush;
  shown_ = true;
}

void ProgressLine::clear() {
  std::lock_guard guard(lock_);
  // A disabled line is never marked as shown, so no escape codes are written for it.
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace orvane::cli
