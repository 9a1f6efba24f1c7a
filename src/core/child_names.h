#pragma once

#include <string>
#include <unordered_set>

namespace orvane {

using NameSet = std::unordered_set<std::string>;

// The names of a folder's direct entries, hidden ones included; empty when it cannot be
// listed (a file, a missing or unreadable folder). No access test of its own.
NameSet childNames(const std::string& folder);

}  // namespace orvane
