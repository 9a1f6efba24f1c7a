#pragma once

#include <string>

#include "core/records.h"

namespace orvane {

// The verdict and explanation shown for a path, built from the path alone and, for a folder,
// the names beside and inside it. `isDirectory` is what the caller already knows.
Info describePath(const std::string& path, bool isDirectory);

}  // namespace orvane
