/*
 * Turns fixed system paths into display rows. systemStorageRows leaves out a row when none of its
 * folders exists, sums the others into one Size through add, and row turns that sum into the
 * number and text shown. The Snap row first works out which revisions are not current and then
 * measures just those files. Failures travel as flags in Size instead of early returns, so one bad
 * folder costs its own row and not the others. The cleaning commands are only built as text here,
 * none is run.
 */
#include "quickclean/system_storage.h"

#include <unistd.h>

#include <algorithm>
#include <map>

#include "core/file_system.h"
#include "core/paths.h"
#include "quickclean/shared_size_walk.h"
#include "quickclean/size_measurement.h"

namespace orvane {
namespace {

// Running total of one row. It starts as a valid 0 bytes, which is what a Snap row without
// disabled revisions shows. Once readable turns false nothing sets it back, and row then ignores
// the byte count.
struct Size {
  std::int64_t bytes = 0;
  bool readable = true;
  bool atLeast = false;
  bool passedOver = false;  // a folder inside could not be read
  std::string_view issue = sentences::systemFolderUnreadable;
  CountedLinks links;
};

// A folder or file read-only, outside the grants: this storage is shown, never touched.
void add(Size& total, const std::string& location, std::stop_token stop) {
  auto stat = statPath(location);
  if (!stat) {
    // A missing location adds nothing, since a row needs just one of its folders to exist:
    // /run/log/journal may be absent beside /var/log/journal. Any other error makes the whole row
    // unknown.
    if (!stat.error().isNoSuchFile()) total.readable = false;
    return;
  }
  // Stays -1 for anything that is neither a regular file nor a folder, which makes the row
  // unreadable below.
  std::int64_t bytes = -1;
  if (stat->type() == EntryType::regular) bytes = stat->allocated;
  else if (stat->type() == EntryType::directory) {
    // A big installation ends at the entry limit, and a folder only its owner may read (APT's
    // partial/ is _apt's alone) is passed over: what was counted is a lower bound, not a doubt.
    const auto outcome = walkAllocatedSizeAtLeast({.root = pathForms(location), .entryLimit = kSizeWalkEntryLimit,
                                                   .threads = kSizeWalkThreads, .stop = stop, .withinGrants = false,
                                                   .countedLinks = &total.links, .passUnreadableFolders = true});
    bytes = outcome.bytes;
    total.atLeast = total.atLeast || outcome.cutShort || outcome.passedOver;
    total.passedOver = total.passedOver || outcome.passedOver;
  }
  // The sign is tested first so that a -1 is never added to the sum. On overflow the builtin still
  // stores the wrapped value, so readable must turn false to keep row from showing it.
  if (bytes < 0 || __builtin_add_overflow(total.bytes, bytes, &total.bytes)) total.readable = false;
}

bool anyExists(const std::vector<std::string>& locations) {
  return std::any_of(locations.begin(), locations.end(), [](const std::string& l) { return existence(l).exists; });
}

// An unreadable total becomes -1 with its reason. A total cut short by the entry limit alone keeps
// its number with atLeast set and no issue; the issue text appears only when a folder was passed
// over.
SystemStorageRow row(std::string id, std::string title, std::string command, const Size& size) {
  if (!size.readable) return {std::move(id), std::move(title), std::move(command), -1, std::string(size.issue)};
  std::optional<std::string> issue;
  if (size.passedOver) issue = std::string(sentences::systemFolderPartlyUnreadable);
  return {std::move(id), std::move(title), std::move(command), size.bytes, std::move(issue), size.atLeast};
}

// The target text of a link, or nothing.
std::optional<std::string> linkText(const std::string& path) {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
  // readlink does not report truncation, so a result that fills all 4096 bytes may be cut off and
  // counts as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace

SystemLocations SystemLocations::onThisMachine(const std::string& dataHome) {
  return {{"/var/log/journal", "/run/log/journal"},
          "/var/cache/apt/archives",
          {"/var/lib/flatpak", appendComponent(dataHome, "flatpak")},
          "/var/lib/snapd/snaps",
          {"/snap", "/var/lib/snapd/snap"}};
}

// An empty list means that no revision is disabled, while nullopt means that it is not known. One
// snap with an unreadable link therefore discards the whole answer.
std::optional<std::vector<SnapRevision>> disabledSnapRevisions(const SystemLocations& locations) {
  auto names = listNames(locations.snaps);
  if (!names) return std::nullopt;
  std::string mounts;
  for (const std::string& candidate : locations.snapMounts)
    if (existence(candidate).exists) {
      mounts = candidate;
      break;
    }
  std::map<std::string, std::string> current;  // by snap name
  std::vector<SnapRevision> disabled;
  for (const std::string& file : names.value()) {
    // NAME_REVISION.snap: the revision follows the last "_" (see SystemLocations).
    if (!file.ends_with(".snap")) continue;
    // For "firefox_work_4173.snap" the stem is "firefox_work_4173", which splits at its last "_"
    // into the name "firefox_work" and the revision "4173".
    const std::string stem = file.substr(0, file.size() - 5);
    const auto cut = stem.rfind('_');
    if (cut == std::string::npos || cut == 0 || cut + 1 == stem.size()) continue;
    SnapRevision revision{stem.substr(0, cut), stem.substr(cut + 1), appendComponent(locations.snaps, file)};
    if (!current.contains(revision.name)) {
      // Fails only once a snap file has been seen, so an empty folder without any mount place
      // still gives an empty list.
      if (mounts.empty()) return std::nullopt;
      auto link = linkText(appendComponent(appendComponent(mounts, revision.name), "current"));
      if (!link) return std::nullopt;
      current[revision.name] = std::string(lastComponent(*link));
    }
    if (current[revision.name] != revision.revision) disabled.push_back(std::move(revision));
  }
  // Text order, so core_10.snap comes before core_9.snap; it keeps the commands in the same order
  // from run to run.
  std::sort(disabled.begin(), disabled.end(), [](const SnapRevision& a, const SnapRevision& b) { return a.file < b.file; });
  return disabled;
}

std::vector<SystemStorageRow> systemStorageRows(const SystemLocations& locations, std::stop_token stop) {
  struct Folders {
    std::string_view id;
    const char* title;
    const char* command;
    std::vector<std::string> where;
  };
  // The journal's archived files are removed oldest first until 500 MB remain: weeks of a
  // desktop's logs, well under systemd's own cap (a tenth of the file system, at most 4 GB).
  const Folders table[] = {
      {kSystemStorageIds[0], "systemd journal", "sudo journalctl --vacuum-size=500M", locations.journal},
      {kSystemStorageIds[1], "APT package cache", "sudo apt-get clean", {locations.aptArchives}},
      {kSystemStorageIds[2], "Flatpak installations", "flatpak uninstall --unused", locations.flatpak},
  };
  std::vector<SystemStorageRow> rows;
  for (const Folders& folders : table) {
    if (!anyExists(folders.where)) continue;
    Size size;
    for (const auto& folder : folders.where) add(size, folder, stop);
    rows.push_back(row(std::string(folders.id), folders.title, folders.command, size));
  }
  if (existence(locations.snaps).exists) {
    Size size;
    std::string commands;
    if (auto disabled = disabledSnapRevisions(locations)) {
      for (const SnapRevision& revision : *disabled) {
        add(size, revision.file, stop);
        commands += "sudo snap remove " + revision.name + " --revision=" + revision.revision + "\n";
      }
    } else {
      size.readable = false;
      // If the folder can be listed, the failure came from a snap's current link, and the text
      // says so. Otherwise the default text about the folder stays.
      if (existence(locations.snaps).isDirectory && listNames(locations.snaps)) size.issue = sentences::snapCurrentUnknown;
    }
    // Drops the newline after the last command. The test is needed because pop_back on an empty
    // string is undefined.
    if (!commands.empty()) commands.pop_back();
    rows.push_back(row(std::string(kSystemStorageIds[3]), "Disabled Snap revisions", commands, size));
  }
  return rows;
}

}  // namespace orvane
