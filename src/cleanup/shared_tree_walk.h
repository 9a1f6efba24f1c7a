#pragma once

// The tree walk on several threads (context.threads), sharing folders out as the size walk
// does. Each entry passes the one-thread walk's steps (walk_steps.h); each thread records its
// own part of the snapshot, merged at the end.

#include <optional>
#include <string>

#include "cleanup/tree_snapshot.h"

namespace orvane {

// Nothing when the whole tree passed: context.snapshot, allocated and entriesSeen then hold
// what the one-thread walk would give. Otherwise the first refusal one of the threads met,
// which need not be the first in listing order.
std::optional<InspectionFailure> walkTreeShared(const std::string& location, int depth, WalkContext& context);

}  // namespace orvane
