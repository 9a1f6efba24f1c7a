#include "app/quit_after_cleanup.h"

#include <QApplication>
#include <QWidget>

#include "cleanup/cleanup_coordinator.h"

namespace orvane {

void quitAfterCleanup(CleanupCoordinator& cleanup, QObject& context, std::function<void()> quit) {
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  // A review is only looking: it stops at once instead of being waited for.
  cleanup.cancelReview();
  if (!cleanup.executing()) {
    quit();
    return;
  }
  auto* waiting = new QObject(&context);
  QObject::connect(&cleanup, &CleanupCoordinator::executingChanged, waiting,
                   [waiting, quit = std::move(quit)](bool executing) {
                     if (executing) return;
                     waiting->deleteLater();
                     quit();
                   });
}

}  // namespace orvane
