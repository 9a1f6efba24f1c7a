#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct RunningApplication {
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> localizedName;
};

// The applications running now, in the host's order. Read afresh on every call.
class RunningApplications {
 public:
  virtual ~RunningApplications() = default;
  virtual std::vector<RunningApplication> current() const = 0;
};

}  // namespace orvane
