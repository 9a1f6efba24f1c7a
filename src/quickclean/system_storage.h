#pragma once

// Machine-wide storage that grows on a Linux desktop, shown only when the user turns it on:
// the systemd journal, the APT package cache, Flatpak installations and disabled Snap
// revisions. Each is measured read-only and shown with the command its owner cleans it with.
// Nothing there is ever moved or deleted by Orvane.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Where each lives; tests give a temporary root.
struct SystemLocations {
  std::vector<std::string> journal;
  std::string aptArchives;
  std::vector<std::string> flatpak;
  std::string snaps;       // the revisions' files, NAME_REVISION.snap
  std::string snapMounts;  // NAME/current, a link naming each snap's current revision

  // The machine's own places, and the user's Flatpak installation in `dataHome` (flatpak's
  // own choice of $XDG_DATA_HOME).
  static SystemLocations onThisMachine(const std::string& dataHome);
};

struct SystemStorageRow {
  std::string id;
  std::string title;
  std::string command;  // what cleans it, to copy; one line per command
  std::int64_t size = -1;
  std::optional<std::string> issue;  // present exactly when size is -1
  bool atLeast = false;              // a walk ended at its entry limit: size is a lower bound
};

// The rows whose folder exists, in a fixed order, measured.
std::vector<SystemStorageRow> systemStorageRows(const SystemLocations& locations);

// A disabled Snap revision: its name, revision and file.
struct SnapRevision {
  std::string name;
  std::string revision;
  std::string file;
};
// The revisions in `snaps` other than each snap's current one; nothing when a snap's current
// revision cannot be read (it is never guessed).
std::optional<std::vector<SnapRevision>> disabledSnapRevisions(const SystemLocations& locations);

namespace sentences {
inline constexpr std::string_view systemFolderUnreadable = "This folder cannot be read by your account, so its size is unknown.";
inline constexpr std::string_view snapCurrentUnknown = "The current revision of a snap could not be read, so none is counted.";
}  // namespace sentences

}  // namespace orvane
