// How long the real models hold the main thread: each scenario drives AppState, BuildState or
// the cleanup coordinator with fake host services over generated trees, the last ones with the
// main window shown (offscreen unless a platform is set), and reports the
// largest main-thread CPU time spent in one event (thread CPU time, so other load on the
// machine does not count), the receiver and event type of that event, the number of events
// over 16 ms, the page faults taken in that event (major ones read the disk), the main
// thread's CPU time in all, and the wall time to the scenario's end.
// The same scenarios then run again with the window open on the view that shows them
// (offscreen), and the window's cost is given as a ratio of the model-only run.
//
// --cold drops the page cache (as root) before each scenario, once its trees are made, so
// every scenario reads the disk as after a reboot; it stops when the cache cannot be dropped.

#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "bench_tree.h"
#include "buildfiles/build_state.h"
#include "cleanup/cleanup_coordinator.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "explore/folder_listing.h"
#include "platform/freedesktop_trash.h"
#include "quickclean/target_catalogue.h"
#include "services/access.h"
#include "services/app_state.h"
#include "support/fake_login_item.h"
#include "support/fake_picker.h"
#include "support/fake_running_applications.h"
#include "support/fake_services.h"
#include "support/fake_volumes.h"
#include "support/fake_workspace.h"
#include "ui/build_files/build_files_view.h"
#include "ui/build_files/findings_model.h"
#include "ui/review/review_sheet.h"
#include "ui/window/main_window.h"

namespace {

double threadMilliseconds() {
  timespec now;
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Faults {
  long minor = 0, major = 0;
};

Faults threadFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_minflt, usage.ru_majflt};
}

// Times every outermost event delivered on the main thread.
class MeteredApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  double largest = 0, total = 0;
  int over16 = 0;
  std::string slowest;
  Faults slowestFaults;

  void reset() {
    largest = total = 0;
    over16 = 0;
    slowest.clear();
    slowestFaults = {};
  }

  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_ > 0 || QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    // Taken before delivery: a deferred delete ends with its receiver gone.
    const char* className = receiver->metaObject()->className();
    const int type = event->type();
    ++depth_;
    const Faults faultsBefore = threadFaults();
    const double start = threadMilliseconds();
    const bool handled = QApplication::notify(receiver, event);
    const double spent = threadMilliseconds() - start;
    const Faults faultsAfter = threadFaults();
    --depth_;
    total += spent;
    if (spent > 16) ++over16;
    if (spent > largest) {
      largest = spent;
      slowest = std::string(className) + " event " + std::to_string(type);
      slowestFaults = {faultsAfter.minor - faultsBefore.minor, faultsAfter.major - faultsBefore.major};
    }
    return handled;
  }

 private:
  int depth_ = 0;
};

template <class Done>
double runUntil(Done done) {
  QElapsedTimer wall;
  wall.start();
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (wall.elapsed() > 300'000) {
      std::printf("  gave up waiting after five minutes\n");
      break;
    }
  }
  return static_cast<double>(wall.elapsed()) / 1000.0;
}

// Keeps the loop turning a little longer, so that what a result changed is laid out and painted.
double runThenSettle(const std::function<bool()>& done) {
  QElapsedTimer wall;
  wall.start();
  runUntil(done);
  QElapsedTimer settling;
  settling.start();
  while (settling.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Without a running loop, closed sheets would wait for one to be deleted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return static_cast<double>(wall.elapsed()) / 1000.0;
}

void report(MeteredApplication& meter, const char* scenario, double wallSeconds) {
  std::printf("%-34s max event %7.2f ms (%s; page faults %ld, %ld from disk), over 16 ms: %d, main-thread CPU "
              "%8.1f ms, wall %6.2f s\n",
              scenario, meter.largest, meter.slowest.c_str(), meter.slowestFaults.minor + meter.slowestFaults.major,
              meter.slowestFaults.major, meter.over16, meter.total, wallSeconds);
  std::fflush(stdout);
}

// Writes back what is dirty, then empties the page cache and the dentry and inode caches.
bool dropPageCache() {
  ::sync();
  std::ofstream control("/proc/sys/vm/drop_caches");
  control << "3" << std::flush;
  if (!control) {
    std::printf("cannot drop the page cache: writing /proc/sys/vm/drop_caches failed (--cold needs root)\n");
    std::fflush(stdout);
    return false;
  }
  std::printf("  page cache dropped\n");
  std::fflush(stdout);
  return true;
}

void touchFiles(const std::string& folder, int count, std::size_t bytes) {
  std::filesystem::create_directories(folder);
  const std::string content(bytes, 'x');
  for (int k = 0; k < count; ++k) std::ofstream(folder + "/f" + std::to_string(k)) << content;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvane;
  const std::string home = bench::useTemporaryHome();
  ::setenv("QT_NO_GLIB", "1", 0);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  MeteredApplication app(argc, argv);
  const bool cold = std::find(argv + 1, argv + argc, std::string_view("--cold")) != argv + argc;
  if (cold && ::access("/proc/sys/vm/drop_caches", W_OK) != 0) {
    std::printf("cannot drop the page cache: /proc/sys/vm/drop_caches is not writable (--cold needs root)\n");
    bench::removeTree(std::filesystem::path(home).parent_path().string());
    return 1;
  }

  std::printf("generating trees...\n");
  const std::string big = home + "/big";
  touchFiles(big, 20'000, 0);
  for (int k = 0; k < 100; ++k) touchFiles(big + "/d" + std::to_string(k), 200, 10);
  const std::string projects = home + "/projects";
  bench::makeProjectsTree(projects, 40, 2'000);
  // Six findings a project: about 5,000 findings for the search to sift.
  const std::string manyProjects = home + "/many";
  bench::makeProjectsTree(manyProjects, 834, 50);
  touchFiles(home + "/.cache/thumbnails/normal", 5'000, 100);
  const std::string doomed = home + "/review";
  touchFiles(doomed, 1'000, 10);
  touchFiles(home + "/.npm/_cacache/content", 2'000, 100);
  touchFiles(home + "/.gradle/caches/modules", 500, 100);
  const std::string cleaned = home + "/cleanup";
  touchFiles(cleaned, 200, 10);
  const std::string huge = home + "/huge";
  touchFiles(huge, 100'000, 0);
  bench::runQuietly("sync");
  // Every scenario starts here: cold, the caches are dropped first.
  const auto begin = [&] {
    if (cold && !dropPageCache()) std::exit(1);
    app.reset();
  };

  SettableClock clock(std::chrono::system_clock::now() + std::chrono::hours(1));
  test::MemorySettings settings;
  test::FakePicker picker;
  Access access(settings, picker);
  access.add(home);
  test::FakeVolumes volumes;
  volumes.table = "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
  volumes.capacities[processHome()] = {200'000'000'000, 500'000'000'000, std::nullopt};
  test::FakeRunningApplications apps;
  test::FakeNotificationCenter notifications;
  test::FakeLoginItem loginItem;
  FreedesktopTrash trash(clock);
  CleanupCoordinator coordinator(CleanupServices{apps, clock, trash});
  SystemEvents events;
  const AppStateTimings quiet{std::chrono::hours(1), std::chrono::hours(1)};
  double exploreWall = 0, hugeWall = 0, scanWall = 0;

  {
    AppState state({volumes, apps, clock, settings, notifications, loginItem, access, coordinator, events}, quiet);
    runUntil([&] { return state.targetSizes().size() == TargetCatalogue::all().size(); });
    state.waitForWork();
    QCoreApplication::processEvents();

    begin();
    state.measureTargets();
    report(app, "Quick Clean measurement",
           runUntil([&] { return state.targetSizes().size() == TargetCatalogue::all().size(); }));

    begin();
    state.open(big);
    // Done when the listing has arrived and every size with it.
    const double wall = runUntil([&] { return !state.scanning() && !state.entries().empty(); });
    exploreWall = wall;
    report(app, "Explore: open a 20,100-entry folder", wall);
    std::printf("  entries %zu, first %s (%lld bytes)\n", state.entries().size(),
                state.entries().empty() ? "-" : state.entries().front().url.c_str(),
                state.entries().empty() ? 0LL : static_cast<long long>(state.entries().front().size));

    begin();
    state.open(huge);
    hugeWall = runUntil([&] { return !state.scanning() && !state.entries().empty(); });
    report(app, "Explore: open a 100,000-entry folder", hugeWall);
    std::printf("  entries %zu\n", state.entries().size());
  }

  {
    settings.lists[BuildState::kLocationsKey] = {projects};
    BuildState state({settings, access, volumes, clock, coordinator, events},
                     BuildStateTimings{std::chrono::hours(1), std::chrono::hours(1)});
    begin();
    state.scan();
    const double wall = runUntil([&] { return !state.scanning(); });
    scanWall = wall;
    report(app, "Build scan of 40 projects", wall);
    std::printf("  findings %zu\n", state.findings().size());
  }


  // Runs `scenario` with fresh models and the main window showing them.
  const auto withWindow = [&](const auto& scenario) {
    AppState state({volumes, apps, clock, settings, notifications, loginItem, access, coordinator, events}, quiet);
    BuildState builds({settings, access, volumes, clock, coordinator, events},
                      BuildStateTimings{std::chrono::hours(1), std::chrono::hours(1)});
    test::FakeWorkspace workspace;
    MainWindow window(WindowModels{state, builds, access, coordinator, settings, workspace, volumes});
    window.resize(1100, 800);
    window.show();
    scenario(state, builds, window);
  };

  // The same work with the window showing it.
  withWindow([&](AppState& state, BuildState& builds, MainWindow& window) {
    runUntil([&] { return state.targetSizes().size() == TargetCatalogue::all().size(); });
    state.waitForWork();
    QCoreApplication::processEvents();

    window.setTab(2);
    begin();
    state.open(big);
    double wall = runUntil([&] { return !state.scanning() && !state.entries().empty(); });
    report(app, "Explore view: a 20,100-entry folder", wall);
    std::printf("  wall against the model alone: %.2f\n", exploreWall > 0 ? wall / exploreWall : 0.0);

    begin();
    state.open(huge);
    wall = runThenSettle([&] { return !state.scanning() && !state.entries().empty(); });
    report(app, "Explore view: a 100,000-entry folder", wall);
    std::printf("  rows %zu, wall against the model alone: %.2f\n", state.entries().size(),
                hugeWall > 0 ? wall / hugeWall : 0.0);

    window.setTab(1);
    begin();
    builds.scan();
    wall = runUntil([&] { return !builds.scanning(); });
    report(app, "Build Files view: scan of 40 projects", wall);
    std::printf("  findings %zu, wall against the model alone: %.2f\n", builds.findings().size(),
                scanWall > 0 ? wall / scanWall : 0.0);

    window.close();
  });

  // Typing a search, one key event at a time, over 5,000 findings. The generated folders are
  // too small to be listed unless blocked, so the clock is put back to make them all recent.
  settings.lists[BuildState::kLocationsKey] = {manyProjects};
  const WallTime later = clock.now();
  clock.setNow(std::chrono::system_clock::now());
  withWindow([&](AppState&, BuildState& builds, MainWindow& window) {
    window.setTab(1);
    begin();
    builds.scan();
    report(app, "Build Files view: 5,000 findings", runThenSettle([&] { return !builds.scanning(); }));
    std::printf("  findings %zu\n", builds.findings().size());
    QLineEdit* search = window.buildFiles()->searchField();
    search->setFocus();
    begin();
    // Each key is followed by the layout and painting it causes, as between keystrokes.
    const auto settle = [] {
      QElapsedTimer settling;
      settling.start();
      while (settling.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    QElapsedTimer typing;
    typing.start();
    const QString typed = QStringLiteral("project42/node");
    for (const QChar c : typed) {
      QCoreApplication::postEvent(search, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
      settle();
    }
    std::printf("  rows shown for \"%s\": %d\n", typed.toUtf8().constData(), window.buildFiles()->filter().rowCount());
    // And back to the whole list, one Backspace at a time.
    for (qsizetype k = 0; k < typed.size(); ++k) {
      QCoreApplication::postEvent(search, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
      settle();
    }
    report(app, "Build Files view: typing a search", static_cast<double>(typing.elapsed()) / 1000.0);
    std::printf("  rows shown after clearing it: %d\n", window.buildFiles()->filter().rowCount());
    window.close();
  });
  settings.lists[BuildState::kLocationsKey] = {projects};
  clock.setNow(later);

  {
    std::vector<std::string> urls;
    for (int k = 0; k < 1'000; ++k) urls.push_back(doomed + "/f" + std::to_string(k));
    begin();
    coordinator.startReview([requests = manualRequests(urls)] { return CleanupInput{requests, {}}; },
                            [](const TrashResult&) {});
    const double wall = runUntil([&] { return coordinator.plan().has_value(); });
    report(app, "Review of 1,000 requests published", wall);
    std::printf("  plan items %zu\n", coordinator.plan()->items.size());
    coordinator.cancelReview();
    coordinator.waitForWork();
  }

  withWindow([&](AppState& state, BuildState& builds, MainWindow& window) {
    auto measured = [&] { return state.targetSizes().size() == TargetCatalogue::all().size(); };
    runThenSettle(measured);
    state.waitForWork();

    begin();
    state.measureTargets();
    report(app, "Window: Quick Clean measurement", runThenSettle(measured));

    auto sheetShown = [&] {
      const auto sheets = window.findChildren<ReviewSheet*>();
      return coordinator.plan().has_value() &&
             std::any_of(sheets.begin(), sheets.end(), [](ReviewSheet* sheet) { return sheet->isVisible(); });
    };
    std::vector<std::string> urls;
    for (int k = 0; k < 1'000; ++k) urls.push_back(doomed + "/f" + std::to_string(k));
    begin();
    coordinator.startReview([requests = manualRequests(urls)] { return CleanupInput{requests, {}}; },
                            [](const TrashResult&) {});
    report(app, "Window: 1,000-item review sheet", runThenSettle(sheetShown));
    coordinator.cancelReview();
    coordinator.waitForWork();
    runThenSettle([] { return true; });

    urls.clear();
    for (int k = 0; k < 200; ++k) urls.push_back(cleaned + "/f" + std::to_string(k));
    bool finished = false;
    coordinator.startReview([requests = manualRequests(urls)] { return CleanupInput{requests, {}}; },
                            [&finished](const TrashResult&) { finished = true; });
    runThenSettle(sheetShown);
    std::set<std::string> all;
    for (const auto& item : coordinator.plan()->items) all.insert(item.request.url);
    begin();
    coordinator.confirmPlan(all);
    report(app, "Window: 200-item cleanup", runThenSettle([&] { return finished; }));

    state.setSelected({"toolcache"});
    state.reviewQuickClean();
    runThenSettle(sheetShown);
    all.clear();
    for (const auto& item : coordinator.plan()->items) all.insert(item.request.url);
    begin();
    coordinator.confirmPlan(all);
    report(app, "Window: Quick Clean run to the banner",
           runThenSettle([&] { return state.lastResult().has_value() && measured(); }));
    std::printf("  moved %ld\n", static_cast<long>(state.lastResult()->moved));
    state.waitForWork();
    builds.waitForWork();
  });

  GrantedPaths::shared().replace({});
  bench::removeTree(std::filesystem::path(home).parent_path().string());
  return 0;
}
