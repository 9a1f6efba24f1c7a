#pragma once

// Persistent grants of folders: a small record of a folder's path, device, inode and birth
// time. It resolves while the path still has that identity; a folder renamed within its parent
// is found again by its inode and birth time (the bookmark is then stale and should be
// renewed); a deleted folder does not resolve, even when a new folder receives its inode. Where
// the file system keeps no birth time, only the unchanged path resolves.

#include <optional>
#include <string>

namespace orvane {

struct ResolvedBookmark {
  std::string path;
  bool stale = false;
};

// Bookmark data for an existing folder (links in its path are resolved first); nothing when
// it is not a folder.
std::optional<std::string> createBookmark(const std::string& folder);

// Where the bookmarked folder is now; nothing when it cannot be found or the data is not ours.
std::optional<ResolvedBookmark> resolveBookmark(const std::string& data);

}  // namespace orvane
