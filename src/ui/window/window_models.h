#pragma once

// What the main window reads and acts on: the program's models and the host services the
// views reach directly. Owned by the program; the window only refers to them.

namespace orvane {

class Access;
class AppState;
class BuildState;
class CleanupCoordinator;
class SettingsStore;
class VolumeHost;
class Workspace;

struct WindowModels {
  AppState& state;
  BuildState& builds;
  Access& access;
  CleanupCoordinator& cleanup;
  SettingsStore& settings;
  Workspace& workspace;
  const VolumeHost& volumes;
};

}  // namespace orvane
