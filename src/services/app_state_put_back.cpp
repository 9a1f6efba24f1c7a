// Put back: the list of what the program moved that is still in the Trash, and putting items
// back through the coordinator. Reading the list walks the action log and looks at each Trash
// entry, so it runs on the pool; a newer load drops an older one's answer.

#include <QPointer>
#include <algorithm>

#include "services/app_state.h"

namespace orvane {

void AppState::loadMoved() {
  if (movedTask_) movedTask_->request_stop();
  auto work = std::make_shared<std::stop_source>();
  movedTask_ = work;
  pool_.start([this, work] {
    auto found = std::make_shared<Result<std::vector<MovedItem>>>(movedItems());
    if (work->stop_requested()) return;
    mainThread_.post([this, work, found] {
      if (movedTask_ != work) return;
      movedTask_.reset();
      movedLoaded_ = true;
      if (*found) {
        moved_ = std::move(found->value());
        movedIssue_.reset();
      } else {
        moved_.clear();
        movedIssue_ = sentences::logUnreadable(found->error().description);
      }
      emit movedChanged();
    });
  });
}

bool AppState::putBack(std::vector<MovedItem> items, bool ofLastResult) {
  return services_.coordinator.putBack(
      std::move(items), [self = QPointer<AppState>(this), ofLastResult](const PutBackResult& result) {
        if (self) self->putBackDone(result, ofLastResult);
      });
}

void AppState::putBackDone(const PutBackResult& result, bool ofLastResult) {
  // Whatever came back (by its Trash entry) is no longer the last cleanup's to put back.
  const auto restored = [&](const MovedItem& item) {
    return std::any_of(result.restored.begin(), result.restored.end(), [&](const MovedItem& back) {
      return back.location == item.location && back.original == item.original;
    });
  };
  const bool touchesLast = lastResult_ && std::erase_if(lastResult_->movedItems, restored) > 0;
  if (ofLastResult && lastResult_) lastPutBack_ = result;
  if (touchesLast || ofLastResult) emit lastResultChanged();
  emit putBackFinished(result);
  // Items came back: the drives, the category sizes and an open folder changed as after a cleanup.
  trashSizes_.forget();
  refresh();
  measureTargets();
  if (!stack_.empty()) reload();
  loadMoved();
}

}  // namespace orvane
