/*
 * Turns one folder's directory listing into the entries to show. listFolderEntries checks that
 * access is granted, reads the names, settles unknown types with a stat and passes each to
 * makeEntry, which may leave it out. Problems end up as issue text, and `listed` tells a folder
 * that could not be read from one that is merely empty.
 */
#include "explore/folder_listing.h"

#include "core/directory.h"
#include "core/granted_paths.h"
#include "core/packages.h"
#include "core/paths.h"
#include "safety/path_description.h"

namespace orvane {

MadeEntry makeEntry(const std::string& url, std::optional<EntryType> type) {
  if (type == EntryType::symlink) return {};
  const std::string_view name = lastComponent(url);
  // Names dropped here return before the unreadable flag is set, so they never raise an issue.
  if (name == ".DS_Store" || name.starts_with("._")) return {};
  MadeEntry made{Entry{}, !type.has_value()};
  Entry& entry = *made.entry;
  entry.url = url;
  // An empty `type` compares unequal to any value, so an unreadable entry becomes a file and is
  // never checked as a package.
  entry.isDir = type == EntryType::directory;
  entry.isPackage = entry.isDir && isPackageName(name);
  entry.info = describePath(url, entry.isDir);
  entry.size = -1;
  return made;
}

FolderListing listFolderEntries(const std::string& folder) {
  FolderListing listing;
  if (!GrantedPaths::shared().contains(folder)) {
    listing.issue = std::string(sentences::folderAccessRemoved);
    return listing;
  }
  // The folder itself may be reached through a link, as any opened location may.
  auto directory = Directory::open(folder, Directory::FinalLink::follow);
  // Puts a failed open into the same Result as a failed read, so one check below reports both.
  auto names = directory ? directory->entries() : Result<std::vector<DirEntry>>(directory.error());
  if (!names) {
    listing.issue = std::string(sentences::couldNotReadFolder) + names.error().description;
    return listing;
  }
  listing.listed = true;
  for (const DirEntry& listed : *names) {
    std::optional<EntryType> type = listed.type;
    if (listed.type == EntryType::unknown) {
      auto stat = directory->statChild(listed.name);
      type = stat ? std::optional(stat->type()) : std::nullopt;
    }
    MadeEntry made = makeEntry(appendComponent(folder, listed.name), type);
    // The listing goes on and stays `listed`; the issue only marks it as incomplete.
    if (made.metadataUnreadable) listing.issue = std::string(sentences::metadataUnreadable);
    if (made.entry) listing.entries.push_back(std::move(*made.entry));
  }
  return listing;
}

std::vector<CleanupRequest> manualRequests(const std::vector<std::string>& urls) {
  std::vector<CleanupRequest> requests;
  requests.reserve(urls.size());
  for (const auto& url : urls) requests.push_back({url, std::string(parentPath(url)), ManualRule{}});
  return requests;
}

}  // namespace orvane
