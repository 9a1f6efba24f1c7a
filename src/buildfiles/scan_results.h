#pragma once

// What a finished build-file search keeps, and the texts it shows while it works.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace orvane {

// The first finding of each path (after resolving links), archives marked as kept.
std::vector<Finding> mergeFindings(std::vector<Finding> findings);

// Drops small selectable findings, marks incompletely measured ones, sorts largest first.
std::vector<Finding> finishFindings(std::vector<Finding> findings);

inline constexpr std::int64_t kSmallestBuildFinding = 1'000'000;

// What the findings of each location come to, for each of `locations` searched; -1 for one with
// a finding of unknown size (counting only the rest would look like shrinking).
std::map<std::string, std::int64_t> locationTotals(const std::vector<Finding>& findings,
                                                   const std::vector<std::string>& locations);

namespace sentences {
inline constexpr std::string_view lookingForBuildFiles = "Looking for build files\u2026";
inline constexpr std::string_view incompleteFindingMeasurement =
    "Incomplete measurement. Scan again or choose a smaller folder.";
std::string unavailableLocation(const std::string& location);
std::string lookingIn(std::string_view name);
std::string lookingInWithCount(std::string_view place, std::size_t found);
std::string measuringItems(std::size_t count);
std::string measuringItem(std::size_t index, std::size_t count);
}  // namespace sentences

}  // namespace orvane
