#pragma once

// Machine-wide storage that grows on a Linux desktop, shown only when the user turns it on:
// the systemd journal, the APT package cache, Flatpak installations and disabled Snap
// revisions. Each is measured read-only and shown with the command its owner cleans it with.
// Nothing there is ever moved or deleted by Orvane.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Where each lives; tests give a temporary root.
//
// snapd keeps every installed revision of a snap as a file NAME_REVISION.snap in `snaps`
// (NAME may hold "_" for a second instance, "firefox_work"; REVISION is digits, or "x1" for
// one installed from a file) and mounts each revision at MOUNTS/NAME/REVISION, where the link
// MOUNTS/NAME/current names the one in use. The others are disabled revisions kept for
// `snap revert`.
struct SystemLocations {
  std::vector<std::string> journal;
  std::string aptArchives;
  std::vector<std::string> flatpak;
  std::string snaps;
  // Where snapd mounts snaps, the first that exists: /snap, or /var/lib/snapd/snap on systems
  // that keep /snap out of the root folder.
  std::vector<std::string> snapMounts;

  // The machine's own places, and the user's Flatpak installation in `dataHome` (flatpak's
  // own choice of $XDG_DATA_HOME).
  static SystemLocations onThisMachine(const std::string& dataHome);
};

// The rows' ids, in the order they are shown.
inline constexpr std::string_view kSystemStorageIds[] = {"journal", "apt", "flatpak", "snap"};

struct SystemStorageRow {
  std::string id;
  std::string title;
  std::string command;  // what cleans it, to copy; one line per command, empty when nothing to clean
  std::int64_t size = -1;
  // Why the size is unknown (size -1), or why it is only a lower bound (a folder inside could
  // not be read); nothing otherwise.
  std::optional<std::string> issue;
  bool atLeast = false;  // size is a lower bound: the entry limit, or a folder inside not read

  friend bool operator==(const SystemStorageRow&, const SystemStorageRow&) = default;
};

// The rows whose folder exists, in a fixed order, measured. Files linked from several places
// count once per row. A stopped run's rows are not to be shown.
std::vector<SystemStorageRow> systemStorageRows(const SystemLocations& locations, std::stop_token stop = {});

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
inline constexpr std::string_view systemFolderPartlyUnreadable =
    "Some folders inside cannot be read by your account, so only the rest is counted.";
}  // namespace sentences

}  // namespace orvane
