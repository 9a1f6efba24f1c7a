#pragma once

#include <optional>
#include <stop_token>

#include "cleanup/cleanup_plan.h"
#include "core/clock.h"
#include "platform/running_applications.h"

namespace orvane {

inline constexpr std::size_t kReviewItemLimit = 1'000;

// Turns a feature's requests into a reviewed plan: de-duplicated, limited, each request
// validated and inspected or blocked with its reason. Nothing when cancelled.
std::optional<CleanupPlan> makePlan(CleanupInput input, const RunningApplications& apps, const Clock& clock,
                                    std::stop_token stop);

namespace sentences {
inline constexpr std::string_view selection = "Selection";
inline constexpr std::string_view tooManyItems =
    "Too many items for one review. Select fewer categories or a smaller folder.";
inline constexpr std::string_view alreadyContained = "Already contained in another selected folder.";
}  // namespace sentences

}  // namespace orvane
