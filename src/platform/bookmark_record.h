#pragma once

// The stored form of a folder grant: the folder's device, inode and birth time, then its path.
// Version 2 holds the birth time ("-" when the file system keeps none); version 1 records,
// written before birth times were kept, hold device and inode only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_stat.h"

namespace orvane {

struct BookmarkRecord {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::optional<FileTime> born;
  std::string path;              // absolute, exact bytes
  bool withoutBirthLine = false;  // a version 1 record, to be renewed

  friend bool operator==(const BookmarkRecord&, const BookmarkRecord&) = default;
};

// The record's text; always version 2.
std::string bookmarkText(const BookmarkRecord& record);

// What stored bookmark data says; nothing when it is not a record of either version, or its
// path is not absolute or holds a NUL (which would cut the path short wherever it is used).
std::optional<BookmarkRecord> parseBookmark(std::string_view data);

}  // namespace orvane
