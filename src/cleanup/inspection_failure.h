#pragma once

#include <string>

namespace orvane {

// The refusal that carries a user-facing sentence through the review pipeline.
struct InspectionFailure {
  std::string message;
};

}  // namespace orvane
