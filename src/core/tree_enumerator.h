#pragma once

// Deep enumeration of a folder, depth-first and pre-order, built on Directory.
//
// Calling rules:
// - The visitor sees every descendant once, with its level below the start (direct children
//   are level 1). Its answer decides whether a folder is entered (proceed), passed over
//   (skipDescendants) or the whole enumeration ends (stop). Cancellation is the visitor's
//   to check: it answers stop.
// - `stat` is filled for every entry when prefetchStat is set (or prefetchStatIn chose the
//   entry's folder), and otherwise only when the listing did not tell the entry's type. When that read fails the visitor gets the entry
//   with `statError` set (and the listing's type, possibly unknown). Links are never followed.
// - `siblings` is the parent's listing, the entry itself included: callers that need the
//   names beside an entry need no listing of their own.
// - A folder that cannot be opened or listed goes to the error handler; answering false ends
//   the enumeration.
// - The enumeration keeps one descriptor open per level it is inside.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/directory.h"
#include "core/file_stat.h"

namespace orvane {

struct EnumeratedEntry {
  const std::string& path;
  std::string_view name;
  int level;
  EntryType type;
  const FileStat* stat;     // null unless prefetched or needed to learn the type
  const FsError* statError;  // set when that read failed
  const Directory& parent;
  const std::vector<DirEntry>& siblings;
};

enum class Visit { proceed, skipDescendants, stop };

// Decides, once a folder's listing is read, whether its entries' metadata is read as
// prefetchStat reads it: `folder` is its path, `level` its entries' level.
using StatChoice = std::function<bool(const std::string& folder, int level, const std::vector<DirEntry>& entries)>;

struct EnumerationOptions {
  bool prefetchStat = false;
  bool skipPackageContents = false;
  StatChoice prefetchStatIn = {};  // when given, decides prefetchStat folder by folder
};

using EntryVisitor = std::function<Visit(const EnumeratedEntry&)>;
using EnumerationErrorHandler = std::function<bool(const std::string& path, const FsError& error)>;

// Returns false when the visitor or the error handler ended the enumeration early.
bool enumerateTree(const std::string& start, const EnumerationOptions& options, const EntryVisitor& visit,
                   const EnumerationErrorHandler& onError);

}  // namespace orvane
