#pragma once

// The observable state of the build-file search: the user's locations (kept in the settings),
// the findings of the last scan with their sizes, the selection, and a one-line status while
// a scan runs. Rescans itself when grants or drives change and every six hours. Follows the
// model pattern described in cleanup/cleanup_coordinator.h; `scanID` identifies the scan
// whose results may still be published.

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "cleanup/cleanup_coordinator.h"
#include "cleanup/coalesced_publication.h"
#include "buildfiles/build_locations.h"
#include "services/growth_recorder.h"
#include "cleanup/main_thread_queue.h"
#include "core/bounded_reads.h"
#include "core/worker_pool.h"
#include "core/clock.h"
#include "core/records.h"
#include "platform/volumes.h"
#include "services/access.h"
#include "services/settings_store.h"
#include "services/system_events.h"

namespace orvane {

struct BuildStateServices {
  SettingsStore& settings;
  Access& access;
  const VolumeHost& volumes;
  const Clock& clock;
  CleanupCoordinator& coordinator;
  SystemEvents& events;
  // Asked off the main thread, bounded; it may outlive the model when it hangs.
  FolderCheck isFolder = isExistingFolder;
};

struct BuildStateTimings {
  std::chrono::milliseconds firstScanDelay = std::chrono::seconds(3);
  std::chrono::milliseconds rescanInterval = std::chrono::hours(6);
  // Sizes and the progress line reach the views at most this often while sizes arrive.
  std::chrono::milliseconds publishInterval = CoalescedPublication::kInterval;
  // A location that does not say within this long whether it is there (a dead network share)
  // is left out of the scan as unavailable.
  std::chrono::milliseconds locationCheckLimit = std::chrono::seconds(2);
};

class BuildState final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kLocationsKey = "buildLocations";

  explicit BuildState(BuildStateServices services, BuildStateTimings timings = {}, QObject* parent = nullptr);
  ~BuildState() override;

  const std::vector<std::string>& locations() const { return locations_; }
  const std::vector<Finding>& findings() const { return findings_; }
  const std::set<Uuid>& selected() const { return selected_; }
  bool scanning() const { return scanning_; }
  const QString& status() const { return status_; }
  const std::optional<TrashResult>& result() const { return result_; }
  bool working() const { return working_; }
  const std::vector<std::string>& scanIssues() const { return scanIssues_; }
  const std::optional<WallTime>& lastScan() const { return lastScan_; }
  // When the finding's project was last changed, as the scan dated it; none when unknown.
  std::optional<WallTime> projectModified(const std::string& url) const;
  const Clock& clock() const { return services_.clock; }
  // What the last finished scan found in a location (-1 unknown), and the location's measurement
  // at least a day older; show them with changeText.
  std::int64_t locationTotal(const std::string& location) const;
  std::optional<Measurement> previousMeasurement(const std::string& location) const;

  void scan();
  void saveLocations();
  void addLocation(const std::string& folder);
  void removeLocation(const std::string& folder);
  void useDefaultLocations();
  void setSelected(std::set<Uuid> selected);
  std::int64_t selectedBytes() const;
  void reviewSelected();
  void refreshLocations();

  // Waits for background work to finish (for tests and shutdown).
  void waitForWork();

 signals:
  void locationsChanged();
  void findingsChanged();
  void selectedChanged();
  void scanningChanged();
  void statusChanged();
  void resultChanged();
  void workingChanged();
  void scanIssuesChanged();
  void lastScanChanged();
  void locationGrowthChanged();

 private:
  using Work = std::shared_ptr<std::stop_source>;

  std::vector<std::string> loadLocations() const;
  void checkAndScan(const Uuid& id, const Work& work, const std::vector<std::string>& locations);
  void runScan(const Uuid& id, const Work& work, const std::vector<std::string>& available,
               std::vector<std::string> issues);
  void measureFindings(const Uuid& id, const Work& work, std::vector<Finding> merged, std::vector<std::string> issues,
                       std::map<std::string, WallTime> ages);
  void finishScan(const Uuid& id);
  void recordTotals(const Uuid& id);
  void publishMeasured();
  void applyCleanupResult(const TrashResult& result);
  void volumeMounted(const QByteArray& mountPoint);
  void rescanWhenIdle();
  // Runs `update` on the main thread if the scan `id` is still the current one.
  void forScan(const Uuid& id, std::function<void()> update);

  void setLocations(std::vector<std::string> locations);
  void setFindings(std::vector<Finding> findings);
  void setStatus(const QString& status);

  BuildStateServices services_;
  std::vector<std::string> locations_;
  BoundedReads<bool> folderChecks_;
  std::vector<Finding> findings_;
  std::vector<std::string> searched_;  // the locations the current scan looks in
  std::map<std::string, std::int64_t> totals_;  // location → findings total, of the last finished scan
  std::map<std::string, Measurement> previous_;  // location → its measurement a day or more older
  GrowthRecorder growth_;
  std::map<Uuid, std::size_t> findingIndex_;  // id → position in findings_
  std::map<std::string, WallTime> projectModified_;  // finding path → its project's last change
  std::size_t measured_ = 0, measuring_ = 0;   // sizes arrived and expected in this scan
  CoalescedPublication measuredPublication_;
  std::set<Uuid> selected_;
  bool scanning_ = false;
  QString status_;
  std::optional<TrashResult> result_;
  bool working_ = false;
  Work task_;
  Uuid scanID_ = Uuid::random();
  std::vector<std::string> scanIssues_;
  std::optional<WallTime> lastScan_;
  QTimer firstScan_;
  QTimer rescan_;
  MainThreadQueue mainThread_;
  WorkerPool pool_{diskBoundThreadCount()};  // declared last: destroyed (and waited for) first
};

}  // namespace orvane
