/*
 * Checks a raw verdict's range before the cast, and derives record ids from their urls without
 * trailing slashes.
 */
#include "core/records.h"

#include "core/paths.h"

namespace orvane {

std::optional<Verdict> verdictFromRaw(int raw) {
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<Verdict>(raw);
}

std::string Drive::id() const { return pathText(url); }

std::string CleanupRequest::id() const { return pathText(url); }

}  // namespace orvane
