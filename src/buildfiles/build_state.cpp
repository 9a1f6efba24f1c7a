/*
 * Keeps the list of build locations and runs the search over them, from folder check through walk
 * and size measurement to the finished, selectable findings. The main thread owns the published
 * state; a pool thread checks and walks the locations and posts its updates back through forScan.
 * Each scan has a random id, and an update or measured size whose id is no longer current is
 * dropped, so a new scan can replace a running one without waiting for it. Findings picked here go
 * to the cleanup coordinator, whose result then prunes the list.
 */
#include "buildfiles/build_state.h"

#include <QPointer>
#include <algorithm>

#include "buildfiles/build_location_scanner.h"
#include "buildfiles/build_locations.h"
#include "buildfiles/scan_results.h"
#include "cleanup/published.h"
#include "cleanup/shown_text.h"
#include "cleanup/task_group.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "quickclean/size_measurement.h"

namespace orvane {
namespace {


// Compares standardized forms, so another spelling of a listed folder counts as already there.
bool hasPath(const std::vector<std::string>& locations, const std::string& location) {
  const std::string path = standardized(location);
  return std::any_of(locations.begin(), locations.end(),
                     [&path](const std::string& existing) { return standardized(existing) == path; });
}

}  // namespace

BuildState::BuildState(BuildStateServices services, BuildStateTimings timings, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      folderChecks_(timings.locationCheckLimit),
      measuredPublication_(timings.publishInterval, [this] { publishMeasured(); }) {
  locations_ = loadLocations();

  // Later changes of the grants only: the current list is what the locations were loaded against.
  connect(&services_.access, &Access::rootsChanged, this, &BuildState::refreshLocations, Qt::QueuedConnection);

  firstScan_.setSingleShot(true);
  connect(&firstScan_, &QTimer::timeout, this, &BuildState::scan);
  firstScan_.start(timings.firstScanDelay);

  // Unlike firstScan_ this timer repeats, so a tick that rescanWhenIdle skips is followed by
  // another one an interval later.
  connect(&rescan_, &QTimer::timeout, this, &BuildState::rescanWhenIdle);
  rescan_.start(timings.rescanInterval);

  // Queued, so volumeMounted runs from the event loop and not inside the call that emits the
  // signal.
  connect(&services_.events, &SystemEvents::mounted, this, &BuildState::volumeMounted, Qt::QueuedConnection);
}

// Pool jobs use this object's members, so they must end before the members go. The stop request
// comes first to shorten that wait.
BuildState::~BuildState() {
  if (task_) task_->request_stop();
  pool_.waitForDone();
}

void BuildState::waitForWork() { pool_.waitForDone(); }

// A stored empty list counts as none: after the last location is removed, the next start loads the
// defaults again.
std::vector<std::string> BuildState::loadLocations() const {
  auto stored = services_.settings.readStringList(kLocationsKey);
  if (!stored || stored->empty()) return defaultBuildLocations(services_.volumes);
  return *stored;
}

// Of several spellings of one folder the first stays, in its place. The cleaned list becomes the
// current one as well as the stored one, so the two agree.
void BuildState::saveLocations() {
  std::vector<std::string> unique;
  for (const auto& location : locations_)
    if (!hasPath(unique, location)) unique.push_back(location);
  setLocations(unique);
  services_.settings.writeStringList(kLocationsKey, unique);
}

// A folder without a grant must get one first; when that fails, or the folder is missing or
// already listed, the list stays as it is. The method itself starts no scan.
void BuildState::addLocation(const std::string& folder) {
  if (!GrantedPaths::shared().contains(folder) && !services_.access.add(folder)) return;
  if (!existence(folder).isDirectory || hasPath(locations_, folder)) return;
  auto locations = locations_;
  locations.push_back(folder);
  setLocations(std::move(locations));
  saveLocations();
}

void BuildState::removeLocation(const std::string& folder) {
  const std::string path = standardized(folder);
  auto locations = locations_;
  std::erase_if(locations, [&path](const std::string& location) { return standardized(location) == path; });
  setLocations(std::move(locations));
  saveLocations();
}

// The defaults are stored as an explicit list, so the next start reads them back instead of
// working them out anew.
void BuildState::useDefaultLocations() {
  setLocations(defaultBuildLocations(services_.volumes));
  saveLocations();
}

// New defaults join before the grants are checked, so one pass drops whatever lost its grant. A
// running scan does not hold back the new one, as it does in rescanWhenIdle: scan() stops it and
// starts over with the new list.
void BuildState::refreshLocations() {
  auto locations = locations_;
  for (auto& location : defaultBuildLocations(services_.volumes))
    if (!hasPath(locations, location)) locations.push_back(std::move(location));
  std::erase_if(locations, [](const std::string& location) { return !GrantedPaths::shared().contains(location); });
  setLocations(std::move(locations));
  saveLocations();
  if (!working_) scan();
}

void BuildState::setSelected(std::set<Uuid> selected) { publish(this, selected_, std::move(selected), &BuildState::selectedChanged); }

std::optional<WallTime> BuildState::projectModified(const std::string& url) const {
  const auto age = projectModified_.find(url);
  return age == projectModified_.end() ? std::nullopt : std::optional(age->second);
}

// An unmeasured finding has size -1 and must not lower the sum: ticked sizes 500, -1 and 200 give
// 700.
std::int64_t BuildState::selectedBytes() const {
  std::int64_t total = 0;
  for (const auto& finding : findings_)
    if (selected_.contains(finding.id) && finding.size > 0) total += finding.size;
  return total;
}

void BuildState::scan() {
  // Any scan stands in for the first one and for a due rescan; letting their timers fire later
  // would start the same search again and drop the ticks made since.
  firstScan_.stop();
  if (rescan_.isActive()) rescan_.start();
  // The old worker may go on for a moment after the stop request. The new id set below makes
  // forScan drop whatever it still posts.
  if (task_) task_->request_stop();
  task_.reset();
  scanID_ = Uuid::random();
  // A publication still pending from the old scan would put its measuring status over the new one.
  measuredPublication_.cancel();
  projectModified_.clear();
  setFindings({});
  setSelected({});
  publish(this, result_, std::nullopt, &BuildState::resultChanged);
  publish(this, scanIssues_, std::vector<std::string>{}, &BuildState::scanIssuesChanged);
  publish(this, scanning_, true, &BuildState::scanningChanged);
  setStatus(shownText(sentences::lookingForBuildFiles));

  if (locations_.empty()) setLocations(defaultBuildLocations(services_.volumes));  // not saved
  if (locations_.empty()) {
    publish(this, scanning_, false, &BuildState::scanningChanged);
    setStatus({});
    return;
  }
  // The job holds its own share of the stop source, so it stays valid when task_ is reset or
  // replaced. The locations are copied because the main thread may change the list meanwhile.
  auto work = std::make_shared<std::stop_source>();
  task_ = work;
  pool_.start([this, id = scanID_, work, locations = locations_] { checkAndScan(id, work, locations); });
}

// Runs on a pool thread, so it changes published state through forScan alone.
void BuildState::checkAndScan(const Uuid& id, const Work& work, const std::vector<std::string>& locations) {
  // Here, not on the main thread: asking a dead network share whether a folder is there can
  // take minutes. A check that overran, or one still hanging from an earlier scan, counts as
  // unavailable.
  AvailableLocations checked = availableBuildLocations(locations, [this](const std::string& location) {
    // The check gets copies of the path and the function because one that hangs can outlast this
    // call.
    return folderChecks_(location, [location, isFolder = services_.isFolder] { return isFolder(location); })
        .value_or(false);
  });
  forScan(id, [this, issues = checked.issues, none = checked.available.empty()] {
    publish(this, scanIssues_, issues, &BuildState::scanIssuesChanged);
    if (!none) return;
    publish(this, scanning_, false, &BuildState::scanningChanged);
    setStatus({});
    task_.reset();
  });
  // recordTotals uses this list and not locations_, which the user may change while the scan runs.
  forScan(id, [this, available = checked.available] { searched_ = available; });
  if (!checked.available.empty()) runScan(id, work, checked.available, std::move(checked.issues));
}

// The id is compared when the update runs on the main thread, not when it is posted, so an update
// already queued is dropped too once a new scan begins. scanID_ is read and written there alone
// and needs no lock.
void BuildState::forScan(const Uuid& id, std::function<void()> update) {
  mainThread_.post([this, id, update = std::move(update)] {
    if (scanID_ == id) update();
  });
}

void BuildState::runScan(const Uuid& id, const Work& work, const std::vector<std::string>& available,
                         std::vector<std::string> issues) {
  const std::stop_token stop = work->get_token();
  std::vector<Finding> all;
  auto ages = std::make_shared<std::map<std::string, WallTime>>();
  for (const auto& location : available) {
    if (stop.stop_requested()) return;
    forScan(id, [this, status = shownText(sentences::lookingIn(lastComponent(location)))] { setStatus(status); });
    // The scanner counts from zero in each location. With 12 findings from the first and 3 so far
    // in the second, the status shows 15.
    const std::size_t earlier = all.size();
    ScanResult result = scanBuildLocation(
        location,
        [this, id, earlier](const std::string& place, std::size_t found) {
          forScan(id, [this, status = shownText(sentences::lookingInWithCount(place, earlier + found))] {
            if (scanning_) setStatus(status);
          });
        },
        services_.clock, stop);
    std::move(result.findings.begin(), result.findings.end(), std::back_inserter(all));
    std::move(result.issues.begin(), result.issues.end(), std::back_inserter(issues));
    // merge keeps the entry already present, so when locations overlap, the age found by the
    // earlier one stands.
    ages->merge(result.projectModified);
  }
  if (stop.stop_requested()) return;
  // Shared pointers let the posted update be copied without copying the findings, and let its body
  // move them out.
  auto merged = std::make_shared<std::vector<Finding>>(mergeFindings(std::move(all)));
  auto allIssues = std::make_shared<std::vector<std::string>>(std::move(issues));
  forScan(id, [this, id, work, merged, allIssues, ages] {
    measureFindings(id, work, std::move(*merged), std::move(*allIssues), std::move(*ages));
  });
}

// Runs on the main thread. The jobs and the count are taken from `merged` before it is moved into
// findings_.
void BuildState::measureFindings(const Uuid& id, const Work& work, std::vector<Finding> merged,
                                 std::vector<std::string> issues, std::map<std::string, WallTime> ages) {
  const std::size_t count = merged.size();
  // Findings that passed their inspection were measured by it; the rest are walked.
  std::vector<std::function<std::pair<Uuid, std::int64_t>()>> jobs;
  for (const auto& finding : merged)
    if (finding.size < 0)
      jobs.push_back([id = finding.id, url = finding.url, stop = work->get_token()] {
        return std::pair(id, allocatedSize(url, stop));
      });
  projectModified_ = std::move(ages);
  setFindings(std::move(merged));
  publish(this, scanIssues_, std::move(issues), &BuildState::scanIssuesChanged);
  setStatus(shownText(sentences::measuringItems(count)));

  // Findings that already have a size count as done: with 10 findings of which 3 have size -1,
  // measuring starts at 7 of 10.
  measured_ = count - jobs.size();
  measuring_ = count;
  if (measured_ > 0) measuredPublication_.changed();
  startTaskGroup<std::pair<Uuid, std::int64_t>>(
      pool_, mainThread_, std::move(jobs),
      [this, id](std::pair<Uuid, std::int64_t> measured) {
        if (scanID_ != id) return;
        // Counted even when the finding has left the list, which applyCleanupResult can cause
        // during measuring; otherwise the count would stop short of the total. Looking up by id
        // also survives the change of positions.
        ++measured_;
        if (auto position = findingIndex_.find(measured.first); position != findingIndex_.end())
          findings_[position->second].size = measured.second;
        measuredPublication_.changed();
      },
      [this, id] { finishScan(id); });
}

// Sizes were written in place and no position changed, so the signal is enough and the index need
// not be rebuilt.
void BuildState::publishMeasured() {
  emit findingsChanged();
  setStatus(shownText(sentences::measuringItem(measured_, measuring_)));
}

void BuildState::finishScan(const Uuid& id) {
  if (scanID_ != id) return;
  // Comes before the status is cleared, because publishMeasured sets a measuring status that must
  // not be the last one shown.
  measuredPublication_.flush();
  setFindings(finishFindings(std::move(findings_)));
  // Ticks made during the measuring are dropped here as well.
  setSelected({});
  publish(this, scanning_, false, &BuildState::scanningChanged);
  setStatus({});
  publish(this, lastScan_, std::optional(services_.clock.now()), &BuildState::lastScanChanged);
  task_.reset();
  recordTotals(id);
}

// The growth record is written on the pool and its answer posted back. Totals and earlier
// measurements are then replaced together, so a reader does not see them from different scans. If
// another scan has begun by then, the shown values stay as they were, though the record was
// already made.
void BuildState::recordTotals(const Uuid& id) {
  auto totals = locationTotals(findings_, searched_);
  std::vector<std::pair<std::string, std::int64_t>> measured;
  for (const auto& [location, total] : totals) measured.emplace_back(buildLocationGrowthKey(location), total);
  pool_.start([this, id, totals = std::move(totals), measured = std::move(measured)]() mutable {
    auto previous = growth_.record(measured, services_.clock.now());
    mainThread_.post([this, id, totals = std::move(totals), previous = std::move(previous)]() mutable {
      if (scanID_ != id) return;
      std::map<std::string, Measurement> byLocation;
      for (const auto& [location, total] : totals)
        if (auto found = previous.find(buildLocationGrowthKey(location)); found != previous.end())
          byLocation.emplace(location, found->second);
      totals_ = std::move(totals);
      previous_ = std::move(byLocation);
      emit locationGrowthChanged();
    });
  });
}

// -1 means no total is known, as distinct from a measured 0. Values of the last recorded scan stay
// readable while a new one runs.
std::int64_t BuildState::locationTotal(const std::string& location) const {
  auto found = totals_.find(location);
  return found == totals_.end() ? -1 : found->second;
}

std::optional<Measurement> BuildState::previousMeasurement(const std::string& location) const {
  auto found = previous_.find(location);
  if (found == previous_.end()) return std::nullopt;
  return found->second;
}

// Selection alone is not enough: blocked findings and archives are left out here even when ticked.
// The requests are copied into the callback, so later changes to the findings do not reach the
// review, and the QPointer covers a result that arrives after this object is gone.
void BuildState::reviewSelected() {
  std::vector<CleanupRequest> requests;
  for (const auto& finding : findings_)
    if (selected_.contains(finding.id) && finding.selectable && !finding.isArchive)
      requests.push_back({finding.url, finding.location, BuildRule{finding.kind}});
  services_.coordinator.startReview([requests] { return CleanupInput{requests, {}}; },
                                    [self = QPointer<BuildState>(this)](const TrashResult& result) {
                                      if (self) self->applyCleanupResult(result);
                                    });
}

// The disk decides what stays, not the result: an item that could not be moved still exists and
// remains listed, while one that vanished by other means goes too.
void BuildState::applyCleanupResult(const TrashResult& result) {
  publish(this, result_, std::optional(result), &BuildState::resultChanged);
  setSelected({});
  auto findings = findings_;
  std::erase_if(findings, [](const Finding& finding) { return !existence(finding.url).exists; });
  setFindings(std::move(findings));
}

void BuildState::volumeMounted(const QByteArray& mountPoint) {
  // The grants are loaded again before the rescan, whose folder check relies on them.
  services_.access.load();
  const std::string volume = mountPoint.toStdString();
  // Mounting /media/usb starts a rescan when /media/usb/src is a location; a drive that holds none
  // of them does not start one here.
  const bool holdsLocation = std::any_of(locations_.begin(), locations_.end(),
                                         [&volume](const std::string& location) { return isInside(location, volume); });
  if (holdsLocation) rescanWhenIdle();
}

void BuildState::rescanWhenIdle() {
  if (!scanning_ && !working_) scan();
}

void BuildState::setLocations(std::vector<std::string> locations) {
  publish(this, locations_, std::move(locations), &BuildState::locationsChanged);
}

// findingIndex_ holds positions in findings_, so the list must be replaced through this method; a
// direct change of order or length would send measured sizes to the wrong finding.
void BuildState::setFindings(std::vector<Finding> findings) {
  findings_ = std::move(findings);
  findingIndex_.clear();
  for (std::size_t i = 0; i < findings_.size(); ++i) findingIndex_.emplace(findings_[i].id, i);
  emit findingsChanged();
}

void BuildState::setStatus(const QString& status) { publish(this, status_, status, &BuildState::statusChanged); }

}  // namespace orvane
