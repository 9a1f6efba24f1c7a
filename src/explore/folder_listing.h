#pragma once

// One level of the Explore browser: the direct entries of a granted folder, each with its
// verdict and explanation. Sizes are measured afterwards, one entry at a time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_stat.h"
#include "core/records.h"

namespace orvane {

struct FolderListing {
  bool listed = false;  // false: the folder could not be listed at all, and `issue` says why
  std::vector<Entry> entries;  // in listing order, every size -1
  std::optional<std::string> issue;
};

// Lists `folder` (hidden entries included); never fails, a problem becomes the issue text.
FolderListing listFolderEntries(const std::string& folder);

struct MadeEntry {
  std::optional<Entry> entry;  // nothing for a link and for Finder's own files
  bool metadataUnreadable = false;
};

// `type` is nothing when the entry's metadata could not be read; it is then shown as a file.
MadeEntry makeEntry(const std::string& url, std::optional<EntryType> type);

// One manual request per path, in order, whose root is the path's parent folder.
std::vector<CleanupRequest> manualRequests(const std::vector<std::string>& urls);

namespace sentences {
inline constexpr std::string_view folderAccessRemoved = "Folder access was removed. Choose an accessible folder.";
inline constexpr std::string_view couldNotReadFolder = "Could not read this folder: ";
inline constexpr std::string_view metadataUnreadable =
    "Some item metadata could not be read. Incomplete results cannot be treated as clear.";
inline constexpr std::string_view sizesIncomplete =
    "Some sizes are incomplete. Cleanup always requires a separate complete inspection.";
}  // namespace sentences

}  // namespace orvane
