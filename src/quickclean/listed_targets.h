#pragma once

// Which Quick Clean categories are listed on this machine. The catalogue keeps every row, so
// validation and ids never change; only the listing leaves some out.

#include <vector>

#include "core/records.h"

namespace orvane {

// Every folder of the category lies under ~/Library, where only a Mac's programs keep them.
bool isLibraryOnly(const Target& target);

// A Library-only category is listed only where one of its folders exists (a link counts, so a
// redirected folder still shows its problem); only granted folders are looked at. Every other
// category is always listed. Reads the file system.
bool isListedHere(const Target& target);

// The catalogue's rows in order: those listed here, or every one when `all`.
std::vector<Target> listedTargets(bool all);

}  // namespace orvane
