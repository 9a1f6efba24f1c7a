#pragma once

#include <vector>

#include "cleanup/inspection.h"
#include "core/records.h"

namespace orvane {

// The result of a review: the only items that may be moved, and everything blocked.
struct CleanupPlan {
  Uuid id = Uuid::random();
  WallTime created;
  std::vector<ReviewedItem> items;
  std::vector<SkippedItem> blocked;
};

}  // namespace orvane
