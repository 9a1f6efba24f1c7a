#pragma once

// The Trash's records of where each item came from: the info files of the freedesktop.org
// Trash (info/NAME.trashinfo beside files/NAME). Every info file the program writes or reads
// goes through here.
//
// An info file is written complete under a temporary name of the program's own in info/ and
// then linked into place, so a crash never leaves an empty or half-written one. The temporary
// name stays linked to it until the move is settled: while it exists, the record is provably
// the program's, and an interrupted move can be told apart from every other record.

#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/directory.h"
#include "core/result.h"

namespace orvane {

inline constexpr std::string_view kTrashInfoSuffix = ".trashinfo";

// What an info file says.
struct TrashInfo {
  std::string originalPath;  // absolute, exact bytes
  std::string deletionDate;  // as written: local time, YYYY-MM-DDThh:mm:ss
};

// The Path= value: the item's absolute path in the home trash (no top directory), else its
// path relative to the top directory of its drive.
std::string trashInfoPath(std::string_view item, std::string_view topDirectory);
// The whole content of an info file.
std::string trashInfoText(std::string_view item, std::string_view topDirectory, WallTime deletion);
// Reads an info file's content; nothing when it is not one. A relative Path= is taken
// relative to `topDirectory`.
std::optional<TrashInfo> parseTrashInfo(std::string_view text, std::string_view topDirectory);

// Whether a name in info/ is one of the program's temporary names.
bool isPendingInfoName(std::string_view name);

// An info file written under the program's temporary name in an open info/ folder.
class PendingInfoFile {
 public:
  static Result<PendingInfoFile> write(const Directory& info, std::string_view content);

  const std::string& pendingName() const { return pendingName_; }
  // Links the record into place as NAME.trashinfo; EEXIST when that name is taken.
  Status linkAs(const Directory& info, std::string_view name) const;

 private:
  explicit PendingInfoFile(std::string pendingName) : pendingName_(std::move(pendingName)) {}
  std::string pendingName_;
};

// Removes the program's own info file NAME.trashinfo from an open info/ folder.
Status removeInfoFile(const Directory& info, std::string_view name);
// Removes the program's own temporary name: the move it stood for is settled.
void removePendingName(const Directory& info, std::string_view pendingName);

}  // namespace orvane
