#pragma once

// The one review, cleanup or put back in progress in the whole program.
//
// The model pattern every observable state object follows:
// - It lives on the main thread; its published fields change only there, each change
//   followed by its signal.
// - Work runs on the object's own WorkerPool through Qt-free logic functions, cancelled
//   through a std::stop_source kept as the handle of the work in progress.
// - Results come back through a MainThreadQueue owned by the object (so nothing arrives after
//   it is gone), and are dropped when the run identifier (here `generation`) is no longer the
//   one the work started with.
// - Host services are injected, so tests drive the real object with fakes.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "cleanup/cleanup_plan.h"
#include "cleanup/cleanup_services.h"
#include "cleanup/main_thread_queue.h"
#include "cleanup/put_back.h"
#include "core/worker_pool.h"

namespace orvane {

class CleanupCoordinator final : public QObject {
  Q_OBJECT

 public:
  using MakeInput = std::function<CleanupInput()>;
  // For inputs that take long to make: the token says the review was cancelled.
  using MakeCancellableInput = std::function<CleanupInput(std::stop_token)>;
  using Completion = std::function<void(const TrashResult&)>;
  using PutBackCompletion = std::function<void(const PutBackResult&)>;

  // The program's one coordinator, with the real host services; created on first use.
  static CleanupCoordinator& shared();

  explicit CleanupCoordinator(CleanupServices services, QObject* parent = nullptr);
  ~CleanupCoordinator() override;

  bool busy() const { return busy_; }
  bool executing() const { return executing_; }
  const QString& status() const { return status_; }
  const std::optional<CleanupPlan>& plan() const { return plan_; }
  const Uuid& generation() const { return generation_; }

  // Starts a review unless one is in progress; `makeInput` runs once on the background task.
  void startReview(MakeInput makeInput, Completion completion);
  void startReview(MakeCancellableInput makeInput, Completion completion);
  // Drops the review or the plan shown, stopping an inspection under way; ignored while a
  // cleanup runs.
  void cancelReview();
  // Starts the cleanup of the plan's items whose path text is in `selected`.
  void confirmPlan(const std::set<std::string>& selected);

  // Puts items back from the Trash as a run of its own, off the main thread, with the same
  // busy and executing states as a cleanup. Refused (false, nothing done) while busy.
  bool putBack(std::vector<MovedItem> items, PutBackCompletion completion);

  // Waits for background work to finish (for tests and shutdown).
  void waitForWork();

 signals:
  void busyChanged(bool busy);
  void executingChanged(bool executing);
  void statusChanged(const QString& status);
  void planChanged();

 private:
  void setBusy(bool busy);
  void setExecuting(bool executing);
  void setStatus(const QString& status);
  void setPlan(std::optional<CleanupPlan> plan);
  void publishPlan(const Uuid& generation, const std::shared_ptr<std::stop_source>& work, CleanupPlan plan);
  void finishCleanup(const TrashResult& result);
  void finishRun();

  CleanupServices services_;
  bool busy_ = false;
  bool executing_ = false;
  QString status_;
  std::optional<CleanupPlan> plan_;
  std::shared_ptr<std::stop_source> work_;
  Completion completion_;
  Uuid generation_ = Uuid::random();
  MainThreadQueue mainThread_;
  // A cancelled review may still be winding down beside a new one. Declared last: destroyed
  // (and waited for) first.
  WorkerPool pool_{4};
};

}  // namespace orvane
