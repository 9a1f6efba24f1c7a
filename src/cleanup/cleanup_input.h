#pragma once

#include <vector>

#include "core/records.h"

namespace orvane {

// What a feature hands to a review: its requests, and what it already refused.
struct CleanupInput {
  std::vector<CleanupRequest> requests;
  std::vector<SkippedItem> blocked;
};

}  // namespace orvane
