#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cleanup/inspection_failure.h"
#include "core/directory.h"
#include "core/file_stat.h"
#include "core/result.h"

namespace orvane {

// Identity and metadata of one entry, read without following a final link.
struct FileStamp {
  dev_t device = 0;
  std::uint64_t inode = 0;
  std::uint16_t mode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanos = 0;
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanos = 0;
  std::optional<std::string> link;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;

  using ReadResult = Result<FileStamp, InspectionFailure>;

  // Reads the stamp of a location by path.
  static ReadResult read(const std::string& location);
  // Reads the stamp of a direct entry of an open folder (the walk's way: no path lookup).
  static ReadResult read(const Directory& parent, std::string_view name);
  // Builds the stamp from metadata already read; `readLink` gives the target of a link.
  template <class ReadLink>
  static ReadResult from(Result<FileStat> stat, std::string_view name, ReadLink readLink);

  bool isDirectory() const;
  bool isRegularFile() const;
  bool isSymbolicLink() const;
};

namespace sentences {
std::string cannotReadMetadata(std::string_view name);
std::string specialItem(std::string_view name);
}  // namespace sentences

template <class ReadLink>
FileStamp::ReadResult FileStamp::from(Result<FileStat> stat, std::string_view name, ReadLink readLink) {
  if (!stat) return InspectionFailure{sentences::cannotReadMetadata(name)};
  const FileStat& s = stat.value();
  EntryType type = s.type();
  if (type != EntryType::directory && type != EntryType::regular && type != EntryType::symlink)
    return InspectionFailure{sentences::specialItem(name)};
  FileStamp stamp;
  stamp.device = s.device;
  stamp.inode = s.inode;
  stamp.mode = static_cast<std::uint16_t>(s.mode);
  stamp.size = s.size;
  stamp.modifiedSeconds = s.modified.seconds;
  stamp.modifiedNanos = s.modified.nanos;
  stamp.changedSeconds = s.changed.seconds;
  stamp.changedNanos = s.changed.nanos;
  if (type == EntryType::symlink) {
    Result<std::string> target = readLink();
    if (!target) return InspectionFailure{target.error().description};
    stamp.link = std::move(target).value();
  }
  return stamp;
}

}  // namespace orvane
