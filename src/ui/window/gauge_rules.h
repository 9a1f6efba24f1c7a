#pragma once

// How full a drive looks: the used fraction and the bar's colour band.

#include <algorithm>
#include <cstdint>

#include "core/records.h"

namespace orvane {

inline double usedFraction(const DiskInfo& info) {
  if (info.total <= 0) return 0.0;
  const std::int64_t used = std::max<std::int64_t>(info.total - info.free, 0);
  return std::min(1.0, static_cast<double>(used) / static_cast<double>(info.total));
}

enum class GaugeBand { accent, orange, red };

// Strict thresholds: exactly 0.9 is orange, exactly 0.75 is the accent.
inline GaugeBand gaugeBand(double fraction) {
  if (fraction > 0.9) return GaugeBand::red;
  if (fraction > 0.75) return GaugeBand::orange;
  return GaugeBand::accent;
}

}  // namespace orvane
