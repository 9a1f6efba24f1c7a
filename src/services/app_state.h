#pragma once

// The observable state behind the tray menu, the main window and the settings: the disk and
// the drives, the Quick Clean sizes and selection, the Explore listing, the last cleanup's
// result, what can be put back, and the open-at-login switch. Keeps itself current with two timers and the system's
// events. Follows the model pattern described in cleanup/cleanup_coordinator.h; runs are
// identified by `measurementID` (Quick Clean) and by the Explore size task's stop source.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "cleanup/cleanup_coordinator.h"
#include "cleanup/coalesced_publication.h"
#include "cleanup/main_thread_queue.h"
#include "cleanup/put_back.h"
#include "core/bounded_reads.h"
#include "core/worker_pool.h"
#include "core/clock.h"
#include "core/records.h"
#include "explore/sized_entries.h"
#include "platform/login_item.h"
#include "platform/notifications.h"
#include "platform/running_applications.h"
#include "platform/volumes.h"
#include "quickclean/system_storage.h"
#include "services/access.h"
#include "services/bounded_volumes.h"
#include "services/growth_recorder.h"
#include "services/settings_store.h"
#include "services/system_events.h"
#include "services/trash_sizes.h"

namespace orvane {

// Whether the user turned on the system storage rows (off when absent).
inline constexpr std::string_view kMeasureSystemStorageKey = "measureSystemStorage";

struct AppStateServices {
  const VolumeHost& volumes;
  const RunningApplications& apps;  // must outlive a read left hanging (the program's own does)
  const Clock& clock;
  SettingsStore& settings;
  NotificationCenter& notifications;
  LoginItem& loginItem;
  Access& access;  // its grants already restored
  CleanupCoordinator& coordinator;
  SystemEvents& events;
  // Where the system storage lives; this machine's places when not given.
  std::optional<SystemLocations> systemLocations = std::nullopt;
};

struct AppStateTimings {
  std::chrono::milliseconds refreshInterval = std::chrono::seconds(20);
  std::chrono::milliseconds measureInterval = std::chrono::minutes(30);
  // A read of the running applications is given up after this long (a process stuck on a dead
  // mount holds whoever reads its command line).
  std::chrono::milliseconds runningReadLimit = std::chrono::seconds(2);
  // The Trash of each drive is sized within the capacity time limit.
  std::chrono::milliseconds trashReadLimit = BoundedVolumeHost::kLimit;
  // Explore's sizes are re-ordered (off the main thread) and reach the views at most this
  // often while they arrive.
  std::chrono::milliseconds publishInterval = CoalescedPublication::kInterval;
};

class AppState final : public QObject {
  Q_OBJECT

 public:
  explicit AppState(AppStateServices services, AppStateTimings timings = {}, QObject* parent = nullptr);
  ~AppState() override;

  const DiskInfo& disk() const { return disk_; }
  const std::map<std::string, std::int64_t>& targetSizes() const { return targetSizes_; }
  const std::map<std::string, std::string>& targetIssues() const { return targetIssues_; }
  // Categories the Quick Clean listing leaves out on this machine (see listed_targets.h);
  // each measurement run decides again, and until it has, the Library-only ones are left out.
  const std::set<std::string>& hiddenTargets() const { return hiddenTargets_; }
  const std::optional<std::string>& scanIssue() const { return scanIssue_; }
  const Uuid& measurementID() const { return measurementID_; }
  const std::set<std::string>& selected() const { return selected_; }
  const std::optional<TrashResult>& lastResult() const { return lastResult_; }
  const std::vector<std::string>& running() const { return running_; }
  const std::vector<std::string>& stack() const { return stack_; }
  EntriesInOrder entries() const { return entries_.entries(); }
  // The same entries with their order; `listing` changes with every new listing (a new folder,
  // a reload), not when the same entries are re-sorted.
  const SizedEntries& sizedEntries() const { return entries_; }
  std::uint64_t listing() const { return listing_; }
  bool scanning() const { return scanning_; }
  const std::optional<std::string>& lastTrashed() const { return lastTrashed_; }
  const std::vector<Drive>& drives() const { return drives_; }
  WallTime lastChecked() const { return lastChecked_; }
  bool loginOn() const { return loginOn_; }
  // For each growth key (categoryGrowthKey, driveGrowthKey) the newest measurement at least a
  // day old, found when the category or drive was last measured; show it with changeText.
  const std::map<std::string, Measurement>& previousMeasurements() const { return previous_; }
  std::optional<Measurement> previousMeasurement(const std::string& key) const;

  // System storage (quickclean/system_storage.h), measured read-only with the categories while
  // the user has it turned on (kMeasureSystemStorageKey); empty while off and until measured.
  bool measuresSystemStorage() const { return measuresSystemStorage_; }
  const std::vector<SystemStorageRow>& systemStorage() const { return systemStorage_; }
  // Stores the choice; turning it on measures at once, turning it off drops the rows.
  void setMeasureSystemStorage(bool on);

  // The menu-bar text: free space of the first drive, or of the disk when there is none.
  std::string freeSpaceText() const;
  std::int64_t freeSpace() const { return drives_.empty() ? disk_.free : drives_.front().info.free; }

  // Reads the drives again off the main thread (the host should bound every capacity read, see
  // bounded_volumes.h); `drivesChanged` tells when they arrive, unless nothing changed.
  void refresh();
  void measureTargets();
  void setSelected(std::set<std::string> selected);
  void reviewQuickClean();
  void setOpenAtLogin(bool on);

  // Explore.
  void open(const std::string& folder);
  void enter(const Entry& entry);
  void close();
  void reload();
  void navigate(std::size_t position);
  void reviewExplore(const std::vector<std::string>& urls);
  void exploreFinished(const TrashResult& result);

  // Put back: what the program moved that is still in the Trash, newest first, read from the
  // action log by loadMoved(); `movedIssue` when the log could not be read.
  const std::vector<MovedItem>& moved() const { return moved_; }
  bool movedLoaded() const { return movedLoaded_; }
  const std::optional<std::string>& movedIssue() const { return movedIssue_; }
  // What the last cleanup's own put back came to; cleared by the next cleanup.
  const std::optional<PutBackResult>& lastPutBack() const { return lastPutBack_; }
  void loadMoved();
  // Puts the items back through the coordinator (false while it is busy); `ofLastResult` when
  // they are what the last cleanup moved, so its banner tells the outcome.
  bool putBack(std::vector<MovedItem> items, bool ofLastResult);

  // Waits for background work to finish (for tests and shutdown).
  void waitForWork();

 signals:
  void diskChanged();
  void targetSizesChanged();
  void targetIssuesChanged();
  void hiddenTargetsChanged();
  void scanIssueChanged();
  void selectedChanged();
  void lastResultChanged();
  void runningChanged();
  void stackChanged();
  void entriesChanged();
  void scanningChanged();
  void lastTrashedChanged();
  void drivesChanged();
  void lastCheckedChanged();
  void loginOnChanged();
  void previousMeasurementsChanged();
  void measuresSystemStorageChanged();
  void systemStorageChanged();
  void movedChanged();
  void putBackFinished(const orvane::PutBackResult& result);

 private:
  using Work = std::shared_ptr<std::stop_source>;

  void quickCleanFinished(const TrashResult& result);
  void readDrives();
  void readRunning();
  void drivesRead(std::vector<Drive> drives, std::map<std::string, Measurement> previous);
  void recordTargets(const Uuid& id);
  void measureSystemStorage();
  // Replaces what is known for the keys starting with `prefix`.
  void setPrevious(const std::string& prefix, std::map<std::string, Measurement> previous);
  void setStack(std::vector<std::string> stack);
  void setEntries(SizedEntries entries);
  void setScanIssue(std::optional<std::string> issue);
  void setScanning(bool scanning);
  void listed(std::optional<std::string> issue, bool ok, SizedEntries entries);
  void sizeMeasured(const Work& work, const std::string& url, std::int64_t size);
  void sizesFinished(const Work& work);
  void publishEntries();
  void ordered(std::uint64_t listing, EntryOrder order);
  void finishSizesWhenOrdered();
  void putBackDone(const PutBackResult& result, bool ofLastResult);

  AppStateServices services_;
  DiskInfo disk_;
  std::map<std::string, std::int64_t> targetSizes_;
  std::map<std::string, std::string> targetIssues_;
  std::set<std::string> hiddenTargets_;
  SystemLocations systemLocations_;
  bool measuresSystemStorage_ = false;
  std::vector<SystemStorageRow> systemStorage_;
  std::uint64_t systemRun_ = 0;  // a result of an earlier run, or one from before turning it off, is dropped
  Work systemTask_;
  std::optional<std::string> scanIssue_;
  Uuid measurementID_;
  Work measurementTask_;
  std::set<std::string> selected_;
  std::optional<TrashResult> lastResult_;
  std::optional<PutBackResult> lastPutBack_;
  std::vector<MovedItem> moved_;
  bool movedLoaded_ = false;
  std::optional<std::string> movedIssue_;
  Work movedTask_;
  std::vector<std::string> running_;
  BoundedReads<std::vector<std::string>> runningReads_;
  TrashSizes trashSizes_;
  GrowthRecorder growth_;
  std::map<std::string, Measurement> previous_;
  bool readingRunning_ = false;
  bool runningAgain_ = false;
  std::vector<std::string> stack_;
  SizedEntries entries_;
  std::uint64_t listing_ = 0;
  CoalescedPublication entryPublication_;
  bool ordering_ = false;      // a new order is being worked out
  bool orderAgain_ = false;    // sizes changed since that order's sizes were taken
  bool sizesMeasured_ = false; // every size is in: scanning ends with the next order
  bool scanning_ = false;
  std::optional<std::string> lastTrashed_;
  std::vector<Drive> drives_;
  bool drivesRead_ = false;    // the first read is always published, even when it matches the placeholder
  bool readingDrives_ = false;
  bool drivesAgain_ = false;  // a refresh came while reading: the read may have missed its change
  bool lowSpaceChecked_ = false;        // the check at start waits for the first read
  WallTime lastChecked_;
  bool loginOn_ = false;
  Work scanTask_;
  QTimer refreshTimer_;
  QTimer measureTimer_;
  MainThreadQueue mainThread_;
  WorkerPool orderPool_{1};  // apart from the sizes queued on pool_, so an order never waits behind them
  WorkerPool pool_{diskBoundThreadCount()};  // declared last: destroyed (and waited for) first
};

}  // namespace orvane
