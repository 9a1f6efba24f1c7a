#pragma once

#include "core/clock.h"
#include "platform/running_applications.h"
#include "platform/trash.h"

namespace orvane {

// The host services a review and a cleanup run rely on; real ones in the program, fakes in tests.
struct CleanupServices {
  const RunningApplications& apps;
  const Clock& clock;
  Trash& trash;
};

}  // namespace orvane
