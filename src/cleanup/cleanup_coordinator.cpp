/*
 * Runs one review, cleanup or put back at a time, with busy_ as the gate that startReview and
 * putBack check. A review builds its plan on the pool and posts it to the main thread, where it
 * stays published with busy_ still set until confirmPlan or cancelReview takes it. Confirming
 * sends the chosen items to runCleanup on the pool, and its result returns through finishCleanup
 * to the completion given to startReview. The jobs touch the published fields only through
 * mainThread_.
 */
#include "cleanup/cleanup_coordinator.h"

#include "cleanup/execution.h"
#include "cleanup/make_plan.h"
#include "cleanup/review_sentences.h"
#include "cleanup/shown_text.h"
#include "core/paths.h"
#include "platform/freedesktop_trash.h"
#include "platform/proc_running_applications.h"

namespace orvane {
// The services hold references, so the applications and Trash objects are static too. The
// coordinator is never deleted, so its destructor does not run at exit.
CleanupCoordinator& CleanupCoordinator::shared() {
  static ProcRunningApplications apps;
  static FreedesktopTrash trash;
  static CleanupCoordinator* coordinator = new CleanupCoordinator(CleanupServices{apps, systemClock(), trash});
  return *coordinator;
}

CleanupCoordinator::CleanupCoordinator(CleanupServices services, QObject* parent)
    : QObject(parent), services_(services) {}

// The jobs capture this, so the pool must drain before the members go. The stop request reaches
// only a review: a cleanup or put back under way is waited for to its end.
CleanupCoordinator::~CleanupCoordinator() {
  if (work_) work_->request_stop();
  pool_.waitForDone();
}

void CleanupCoordinator::waitForWork() { pool_.waitForDone(); }

// The wrapped function ignores the token, so a cancelled review still runs makeInput to its end.
void CleanupCoordinator::startReview(MakeInput makeInput, Completion completion) {
  startReview([makeInput = std::move(makeInput)](std::stop_token) { return makeInput(); }, std::move(completion));
}

void CleanupCoordinator::startReview(MakeCancellableInput makeInput, Completion completion) {
  if (busy_) return;
  setBusy(true);
  setStatus(shownText(sentences::inspectingSelection));
  completion_ = std::move(completion);
  generation_ = Uuid::random();

  auto work = std::make_shared<std::stop_source>();
  work_ = work;
  pool_.start(
      [this, generation = generation_, work, makeInput = std::move(makeInput)] {
        auto plan = makePlan(makeInput(work->get_token()), services_.apps, services_.clock, work->get_token());
        if (!plan) return;
        auto published = std::make_shared<CleanupPlan>(std::move(*plan));
        mainThread_.post([this, generation, work, published] { publishPlan(generation, work, std::move(*published)); });
      });
}

void CleanupCoordinator::publishPlan(const Uuid& generation, const std::shared_ptr<std::stop_source>& work,
                                     CleanupPlan plan) {
  // If review A is cancelled and B started, A's late plan still carries A's generation and is
  // dropped here instead of replacing B's.
  if (generation != generation_ || work->stop_requested()) return;
  setStatus({});
  setPlan(std::move(plan));
}

void CleanupCoordinator::cancelReview() {
  if (executing_) return;
  // A fresh generation invalidates a plan already posted but not yet delivered, which the stop
  // request alone could not call back. The completion is dropped uncalled.
  generation_ = Uuid::random();
  if (work_) work_->request_stop();
  work_.reset();
  setPlan(std::nullopt);
  setBusy(false);
  setStatus({});
  completion_ = nullptr;
}

void CleanupCoordinator::confirmPlan(const std::set<std::string>& selected) {
  if (!plan_ || !busy_ || executing_) return;
  std::vector<ReviewedItem> kept;
  for (const auto& item : plan_->items)
    if (selected.contains(pathText(item.request.url))) kept.push_back(item);
  // With nothing matching, the plan stays up and the review remains open.
  if (kept.empty()) return;

  std::vector<SkippedItem> blocked = plan_->blocked;
  // Set before the plan is cleared, so planChanged listeners already see a cleanup running and
  // cancelReview is refused.
  setExecuting(true);
  setPlan(std::nullopt);
  setStatus(shownText(sentences::recheckingSelection));

  auto work = std::make_shared<std::stop_source>();  // nothing cancels a cleanup; it is the handle
  work_ = work;
  pool_.start(
      [this, kept = std::move(kept), blocked = std::move(blocked)]() mutable {
        // The index counts from 1, so three items begin with "Rechecking and moving 1 of 3".
        TrashResult result = runCleanup(kept, std::move(blocked), services_, [this](std::size_t i, std::size_t n) {
          mainThread_.post([this, text = QString::fromStdString(sentences::progress(i, n))] { setStatus(text); });
        });
        mainThread_.post([this, result = std::move(result)] { finishCleanup(result); });
      });
}

void CleanupCoordinator::finishCleanup(const TrashResult& result) {
  // Taken out first and called last, once busy_ is false, so the callback can itself start another
  // review.
  Completion completion = std::move(completion_);
  completion_ = nullptr;
  finishRun();
  if (completion) completion(result);
}

bool CleanupCoordinator::putBack(std::vector<MovedItem> items, PutBackCompletion completion) {
  if (busy_ || items.empty()) return false;
  setBusy(true);
  setExecuting(true);
  setStatus(shownText(sentences::puttingBack));
  work_ = std::make_shared<std::stop_source>();  // nothing cancels a put back either
  pool_.start([this, items = std::move(items), completion = std::move(completion)]() mutable {
    auto result = std::make_shared<PutBackResult>(putBackAll(items, services_.clock));
    mainThread_.post([this, result, completion = std::move(completion)] {
      finishRun();
      if (completion) completion(*result);
    });
  });
  return true;
}

void CleanupCoordinator::finishRun() {
  // Cleared before busy_, the reverse of putBack, so executing_ is never seen true while busy_ is
  // false.
  setExecuting(false);
  setBusy(false);
  setStatus({});
  work_.reset();
}

void CleanupCoordinator::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged(busy_);
}

void CleanupCoordinator::setExecuting(bool executing) {
  if (executing_ == executing) return;
  executing_ = executing;
  emit executingChanged(executing_);
}

void CleanupCoordinator::setStatus(const QString& status) {
  if (status_ == status) return;
  status_ = status;
  emit statusChanged(status_);
}

void CleanupCoordinator::setPlan(std::optional<CleanupPlan> plan) {
  // Plans are not compared: replacing one always signals, and only clearing an absent one is
  // silent.
  if (!plan_ && !plan) return;
  plan_ = std::move(plan);
  emit planChanged();
}

}  // namespace orvane
