#pragma once

// The real models behind a real main window, offscreen, with fake host services: the model
// fixture's grants, clock and real Trash, a computer drive and one attached drive named
// Backup, a workspace that only records, and timers that never fire on their own.

#include <QApplication>
#include <filesystem>
#include <memory>

#include "buildfiles/build_state.h"
#include "core/locations.h"
#include "core/paths.h"
#include "services/app_state.h"
#include "support/fake_login_item.h"
#include "support/fake_workspace.h"
#include "support/model_fixture.h"
#include "support/system_fixtures.h"
#include "ui/window/main_window.h"

namespace orvane::test {

inline constexpr const char* kBackupDrive = "/media/ann/Backup";

class UiFixture : public ModelFixture {
 public:
  explicit UiFixture(std::string_view name = "ui") : ModelFixture(name) {
    forgetEarlierTests();
    volumes.table =
        "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
        "40 22 8:17 / /media/ann/Backup rw,nosuid shared:40 - exfat /dev/sdb1 rw\n";
    volumes.capacities[processHome()] = {200'000'000'000, 500'000'000'000, std::nullopt};
    volumes.capacities[kBackupDrive] = {900'000'000'000, 1'000'000'000'000, std::nullopt};
  }
  ~UiFixture() {
    window.reset();
    if (builds) builds->waitForWork();
    if (state) state->waitForWork();
    coordinator.waitForWork();
    forgetEarlierTests();
  }

  // Every test of the program shares one temporary home: what a test leaves in its Trash, its
  // action log (which Recently Moved lists) or its ~/Library (which the window offers to scan)
  // would change what the next test's window shows. All three lie under the test's home.
  static void forgetEarlierTests() {
    std::filesystem::remove_all(trashFolder());
    std::filesystem::remove_all(appendComponent(processHome(), "Library"));
    std::filesystem::remove_all(appendComponent(homeFolder(), "Library"));
  }

  void startModels() {
    state = std::make_unique<AppState>(
        AppStateServices{volumes, apps, clock, settings, notifications, loginItem, access, coordinator, events,
                         systemLocations},
        AppStateTimings{std::chrono::hours(1), std::chrono::hours(1)});
    // The window opens on the drives as read, not on the placeholder before the first read.
    bool read = false;
    auto once = QObject::connect(state.get(), &AppState::drivesChanged, [&read] { read = true; });
    waitUntil([&read] { return read; });
    QObject::disconnect(once);
    builds = std::make_unique<BuildState>(BuildStateServices{settings, access, volumes, clock, coordinator, events},
                                          BuildStateTimings{std::chrono::hours(1), std::chrono::hours(1)});
  }

  // Drives are read off the main thread; the table may be changed again once this returns.
  void refreshDrives() {
    state->refresh();
    for (int round = 0; round < 2; ++round) {  // a read already running is followed by one more
      state->waitForWork();
      drainEvents();
    }
  }

  MainWindow& openWindow() {
    if (!state) startModels();
    window = std::make_unique<MainWindow>(WindowModels{*state, *builds, access, coordinator, settings, workspace, volumes});
    window->show();
    return *window;
  }

  FakeNotificationCenter notifications;
  FakeLoginItem loginItem;
  FakeWorkspace workspace;
  // Where the system storage is measured when the user turns it on: below "system" in the
  // fixture tree, empty unless a test fills it; this machine's places are never measured.
  SystemLocations systemLocations = systemLocationsIn(tree, "system");
  std::unique_ptr<AppState> state;
  std::unique_ptr<BuildState> builds;
  std::unique_ptr<MainWindow> window;
};

}  // namespace orvane::test
