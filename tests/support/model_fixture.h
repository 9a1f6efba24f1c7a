#pragma once

// The host services every model test needs, all fakes except the Trash, around a fixture tree
// whose grant is stored the way the program stores it, and a clock an hour ahead so that
// freshly made files pass the recent-change rule.

#include <chrono>
#include <future>

#include "cleanup/cleanup_coordinator.h"
#include "core/granted_paths.h"
#include "platform/freedesktop_trash.h"
#include "services/access.h"
#include "services/system_events.h"
#include "support/fake_picker.h"
#include "support/fake_running_applications.h"
#include "support/fake_services.h"
#include "support/fake_volumes.h"
#include "support/fixture_tree.h"
#include "support/qt_application.h"

namespace orvane::test {

class ModelFixture : private WithCoreApplication {
 public:
  explicit ModelFixture(std::string_view name = "model") : tree(name) {
    GrantedPaths::shared().replace({});
    access.add(tree.root());
  }
  ~ModelFixture() {
    coordinator.waitForWork();
    GrantedPaths::shared().replace({});
  }

  // Starts a review whose inspection waits until the returned promise is kept: the
  // coordinator stays busy meanwhile.
  std::promise<void> holdBusy() {
    std::promise<void> release;
    coordinator.startReview([released = release.get_future().share()] {
      released.wait();
      return CleanupInput{};
    }, nullptr);
    return release;
  }

  FixtureTree tree;
  SettableClock clock{std::chrono::system_clock::now() + std::chrono::hours(1)};
  MemorySettings settings;
  FakePicker picker;
  Access access{settings, picker};
  FakeVolumes volumes;
  FakeRunningApplications apps;
  FreedesktopTrash trash{clock};
  CleanupCoordinator coordinator{CleanupServices{apps, clock, trash}};
  SystemEvents events;
};

}  // namespace orvane::test
