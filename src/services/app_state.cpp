/*
 * Holds the state the program shows, such as drives, target sizes, running apps and the selection,
 * and keeps it current. Timers, system events and changed grants start refreshes and measurements;
 * slow reads run on a pool, and their results are posted back to the main thread before the shown
 * members change. Drive and process reads do not overlap but note that one more is wanted, whereas
 * a new measurement replaces the running one, whose late results are told apart by a stop request
 * and an id or counter. A finished clean clears the selection and sets off both kinds of update.
 */
#include "services/app_state.h"

#include <QPointer>
#include <algorithm>
#include <utility>

#include "cleanup/action_log.h"
#include "cleanup/published.h"
#include "cleanup/running_app_guard.h"
#include "cleanup/task_group.h"
#include "core/locations.h"
#include "quickclean/category_listing.h"
#include "quickclean/listed_targets.h"
#include "quickclean/size_measurement.h"
#include "quickclean/target_catalogue.h"
#include "services/drives.h"
#include "services/growth_history.h"
#include "services/low_space_alerts.h"
#include "services/trash_sizes.h"

namespace orvane {

AppState::AppState(AppStateServices services, AppStateTimings timings, QObject* parent)
    : QObject(parent),
      services_(services),
      systemLocations_(services.systemLocations ? *services.systemLocations
                                                : SystemLocations::onThisMachine(dataHome())),
      runningReads_(timings.runningReadLimit),
      trashSizes_(timings.trashReadLimit),
      entryPublication_(timings.publishInterval, [this] { publishEntries(); }) {
  // Until the first read arrives the computer's drive shows as unreadable.
  drives_ = {computerDrive(DiskInfo{0, 0})};
  measurementID_ = Uuid::random();
  lastChecked_ = services_.clock.now();
  loginOn_ = services_.loginItem.enabled();
  // Library-only targets start hidden; the result handler in measureTargets reveals those that
  // turn out to be listed here.
  for (const Target& target : TargetCatalogue::all())
    if (isLibraryOnly(target)) hiddenTargets_.insert(target.id);
  // A missing setting counts as off, since only a stored true enables it.
  measuresSystemStorage_ = services_.settings.readBool(std::string(kMeasureSystemStorageKey)) == true;

  measureTargets();

  // Later changes only: the grants restored at start are what the first run measures.
  connect(&services_.access, &Access::rootsChanged, this, [this] {
    // The queued connection runs this from the event loop, after the call that changed the grants
    // has returned, not in the middle of it.
    measureTargets();
    refresh();
  }, Qt::QueuedConnection);

  connect(&refreshTimer_, &QTimer::timeout, this, &AppState::refresh);
  refreshTimer_.start(timings.refreshInterval);
  connect(&measureTimer_, &QTimer::timeout, this, [this] {
    measureTargets();
    // Uses the drives as last read; no new capacity read is started for this check.
    checkLowSpace(drives_, services_.settings, services_.notifications, services_.clock);
  });
  measureTimer_.start(timings.measureInterval);

  for (auto event : {&SystemEvents::unmounted, &SystemEvents::woke, &SystemEvents::becameActive})
    connect(&services_.events, event, this, &AppState::refresh, Qt::QueuedConnection);
  connect(&services_.events, &SystemEvents::mounted, this, &AppState::refresh, Qt::QueuedConnection);

  refresh();
}

AppState::~AppState() {
  // Stops are requested before waiting, so that the jobs can end early. The waits are needed
  // because pool jobs capture this and use its members.
  if (measurementTask_) measurementTask_->request_stop();
  if (systemTask_) systemTask_->request_stop();
  if (scanTask_) scanTask_->request_stop();
  pool_.waitForDone();
  orderPool_.waitForDone();
}

void AppState::waitForWork() {
  pool_.waitForDone();
  orderPool_.waitForDone();
}

std::string AppState::freeSpaceText() const {
  return gigabytesText(freeSpace());
}

void AppState::refresh() {
  // Capacities are read off the main thread: a share can take seconds to answer, or never.
  // One read at a time; refreshes asked for meanwhile make one more read after it.
  if (readingDrives_) drivesAgain_ = true;
  else readDrives();
  readRunning();
  // The time marks the request, not an answer: the reads started above may still be running.
  publish(this, lastChecked_, services_.clock.now(), &AppState::lastCheckedChanged);
}

void AppState::readRunning() {
  // Off the main thread and bounded: reading a process's command line waits for that process.
  // One read at a time, and one more after it for a refresh asked meanwhile; one that hangs
  // leaves the names as they were.
  if (readingRunning_) {
    runningAgain_ = true;
    return;
  }
  readingRunning_ = true;
  pool_.start([this] {
    auto names = runningReads_("running", [&apps = services_.apps] { return distinctNames(runningDevelopmentApps(apps)); });
    mainThread_.post([this, names = std::move(names)]() mutable {
      readingRunning_ = false;
      if (names) publish(this, running_, std::move(*names), &AppState::runningChanged);
      // readingRunning_ has to be false by now, or this call would only set the flag again.
      // Clearing the flag first lets a refresh during the new read ask for another.
      if (std::exchange(runningAgain_, false)) readRunning();
    });
  });
}

void AppState::readDrives() {
  readingDrives_ = true;
  pool_.start([this] {
    auto drives = currentDrives(services_.volumes);
    addTrashSizes(drives, trashSizes_);
    std::vector<std::pair<std::string, std::int64_t>> used;
    for (const Drive& drive : drives) used.emplace_back(driveGrowthKey(drive.url), usedSpace(drive.info));
    auto previous = growth_.record(used, services_.clock.now());
    mainThread_.post([this, drives = std::move(drives), previous = std::move(previous)]() mutable {
      drivesRead(std::move(drives), std::move(previous));
    });
  });
}

void AppState::drivesRead(std::vector<Drive> drives, std::map<std::string, Measurement> previous) {
  readingDrives_ = false;
  setPrevious(driveGrowthKey(""), std::move(previous));
  // Published only when something changed: each listener rebuilds what it shows, and a button
  // rebuilt between a press and its release loses the click.
  if (!drivesRead_ || drives != drives_) {
    // The first read is published even if it equals the placeholder list, and drives_ is replaced
    // before diskChanged, so listeners to either signal find the new list.
    drivesRead_ = true;
    drives_ = std::move(drives);
    // The first drive is always the one holding the program's own folder: one capacity read.
    publish(this, disk_, drives_.front().info, &AppState::diskChanged);
    emit drivesChanged();
  }
  // Runs once, on the first real figures instead of the constructor's placeholder; afterwards the
  // measuring timer repeats it.
  if (!lowSpaceChecked_) {
    lowSpaceChecked_ = true;
    checkLowSpace(drives_, services_.settings, services_.notifications, services_.clock);
  }
  if (drivesAgain_) {
    drivesAgain_ = false;
    readDrives();
  }
}

void AppState::measureTargets() {
  if (measurementTask_) measurementTask_->request_stop();
  // A stopped run may already have results queued for the main thread. They carry the old id and
  // are dropped on arrival, so they cannot mix with the sizes cleared here.
  const Uuid id = Uuid::random();
  measurementID_ = id;
  targetSizes_.clear();
  emit targetSizesChanged();
  targetIssues_.clear();
  emit targetIssuesChanged();

  auto work = std::make_shared<std::stop_source>();
  measurementTask_ = work;
  struct Measured {
    TargetMeasurement measurement;
    bool listed;
  };
  // The jobs keep references to catalogue entries and to the clock, so both must outlive the work
  // on the pool.
  std::vector<std::function<Measured()>> jobs;
  for (const Target& target : TargetCatalogue::all())
    jobs.push_back([&target, &clock = services_.clock, stop = work->get_token()] {
      return Measured{measureTarget(target, clock, stop), isListedHere(target)};
    });
  startTaskGroup<Measured>(pool_, mainThread_, std::move(jobs), [this, id, work](Measured measured) {
    if (measurementID_ != id || work->stop_requested()) return;
    const TargetMeasurement& result = measured.measurement;
    // Listed and hidden should be opposites, so equal values mean the set is out of step: a listed
    // target is still hidden, or an unlisted one is shown. Only then is it changed and announced.
    if (measured.listed == hiddenTargets_.contains(result.id)) {
      if (measured.listed) hiddenTargets_.erase(result.id);
      else hiddenTargets_.insert(result.id);
      emit hiddenTargetsChanged();
    }
    targetSizes_[result.id] = result.size;
    emit targetSizesChanged();
    if (result.issue)
      targetIssues_[result.id] = *result.issue;
    else
      targetIssues_.erase(result.id);
    emit targetIssuesChanged();
  }, [this, id, work] {
    // A run that was stopped or replaced is not recorded, which keeps its incomplete sizes out of
    // the growth history.
    if (measurementID_ == id && !work->stop_requested()) recordTargets(id);
  });
  measureSystemStorage();
}

void AppState::setMeasureSystemStorage(bool on) {
  services_.settings.writeBool(std::string(kMeasureSystemStorageKey), on);
  // The setting is written even when the value is unchanged, but only a real change starts or
  // clears a measurement.
  if (on == measuresSystemStorage_) return;
  measuresSystemStorage_ = on;
  emit measuresSystemStorageChanged();
  measureSystemStorage();
}

void AppState::measureSystemStorage() {
  // The rows measured last stay until new ones arrive, so they do not blink at every run.
  if (systemTask_) systemTask_->request_stop();
  // The counter rises even when measuring is off. If run 3 is under way and the switch goes off,
  // the counter becomes 4, so the rows of run 3 no longer match and cannot refill the cleared
  // list.
  const std::uint64_t run = ++systemRun_;
  if (!measuresSystemStorage_) {
    systemTask_.reset();
    publish(this, systemStorage_, std::vector<SystemStorageRow>{}, &AppState::systemStorageChanged);
    return;
  }
  auto work = std::make_shared<std::stop_source>();
  systemTask_ = work;
  pool_.start([this, run, work, locations = systemLocations_] {
    auto rows = systemStorageRows(locations, work->get_token());
    mainThread_.post([this, run, work, rows = std::move(rows)]() mutable {
      if (systemRun_ == run && !work->stop_requested())
        publish(this, systemStorage_, std::move(rows), &AppState::systemStorageChanged);
    });
  });
}

void AppState::recordTargets(const Uuid& id) {
  // The sizes are copied here on the main thread, because targetSizes_ may be cleared by a new
  // measurement while the pool job runs.
  std::vector<std::pair<std::string, std::int64_t>> sizes;
  for (const auto& [target, size] : targetSizes_) sizes.emplace_back(categoryGrowthKey(target), size);
  pool_.start([this, id, sizes = std::move(sizes)] {
    auto previous = growth_.record(sizes, services_.clock.now());
    mainThread_.post([this, id, previous = std::move(previous)]() mutable {
      // Checked again because a new measurement may have begun during recording; the history keeps
      // the sizes, but the comparison values are then not shown.
      if (measurementID_ == id) setPrevious(categoryGrowthKey(""), std::move(previous));
    });
  });
}

void AppState::setPrevious(const std::string& prefix, std::map<std::string, Measurement> previous) {
  auto merged = previous_;
  // Old entries under the prefix must go first, since merge keeps a key that is already present
  // and would let the old value win. Entries outside the prefix stay, so drives and categories
  // update independently.
  std::erase_if(merged, [&](const auto& kept) { return kept.first.starts_with(prefix); });
  merged.merge(previous);
  publish(this, previous_, std::move(merged), &AppState::previousMeasurementsChanged);
}

std::optional<Measurement> AppState::previousMeasurement(const std::string& key) const {
  auto found = previous_.find(key);
  if (found == previous_.end()) return std::nullopt;
  return found->second;
}

void AppState::setSelected(std::set<std::string> selected) {
  publish(this, selected_, std::move(selected), &AppState::selectedChanged);
}

void AppState::reviewQuickClean() {
  // The chosen targets are copied, so a later change of the selection does not alter what the
  // review lists.
  std::vector<Target> targets;
  for (const Target& target : TargetCatalogue::all())
    if (selected_.contains(target.id)) targets.push_back(target);
  services_.coordinator.startReview(
      [targets, &clock = services_.clock] { return listCategories(targets, clock); },
      [self = QPointer<AppState>(this)](const TrashResult& result) {
        // The pointer turns null when this object is destroyed before the review ends, and the
        // result is then ignored.
        if (self) self->quickCleanFinished(result);
      });
}

void AppState::quickCleanFinished(const TrashResult& result) {
  lastResult_ = result;
  lastPutBack_.reset();
  emit lastResultChanged();
  if (movedLoaded_) loadMoved();
  setSelected({});
  // Must come before refresh, whose drive read adds the trash sizes: those held from before the
  // clean would otherwise be used again.
  trashSizes_.forget();
  refresh();
  measureTargets();
}

void AppState::setOpenAtLogin(bool on) {
  // A failed switch is logged and does not end the method; the state is still read back, so
  // loginOn_ can differ from the value asked for.
  if (auto switched = services_.loginItem.setEnabled(on); !switched)
    (void)ActionLog::write(actions::loginItem, -1, std::nullopt, switched.error().description, services_.clock);
  // Whatever was asked, the switch shows what the desktop will really do.
  publish(this, loginOn_, services_.loginItem.enabled(), &AppState::loginOnChanged);
}

}  // namespace orvane
