#pragma once

#include <QObject>
#include <functional>

namespace orvane {

class CleanupCoordinator;

// Hides every window at once, cancels a review (an inspection stops at its next entry), and
// calls `quit` when no cleanup is moving items any more, so quitting never cuts a move in half
// and every intent in the log gets its outcome.
void quitAfterCleanup(CleanupCoordinator& cleanup, QObject& context, std::function<void()> quit);

}  // namespace orvane
