/*
 * Walks a folder tree depth-first and shows each entry to the visitor before going into it.
 * enumerateTree opens the start and hands it to Enumeration, whose walk calls itself for each
 * folder it enters. All levels share one path string, which grows on the way down and is cut back
 * on the way up. A false result passes up through every level and ends the whole walk.
 */
#include "core/tree_enumerator.h"

#include "core/packages.h"

#include <optional>

namespace orvane {
namespace {

// Keeps references to the options and both callbacks, so they must outlive it.
class Enumeration {
 public:
  Enumeration(std::string start, const EnumerationOptions& options, const EntryVisitor& visit,
              const EnumerationErrorHandler& onError)
      : path_(std::move(start)), options_(options), visit_(visit), onError_(onError) {}

  // Walks the folder open at `folder`, whose path is the current `path_`.
  bool walk(const Directory& folder, int level) {
    auto listing = folder.entries();
    // The handler's answer becomes the result: true gives up this folder only, and the parent goes
    // on with its next entry.
    if (!listing) return onError_(path_, listing.error());
    const bool prefetch =
        options_.prefetchStatIn ? options_.prefetchStatIn(path_, level, listing.value()) : options_.prefetchStat;
    const std::size_t base = path_.size();
    for (const DirEntry& entry : listing.value()) {
      path_.resize(base);
      // A start of "/" already ends in a slash; without this test its children would read
      // "//name".
      if (path_.back() != '/') path_ += '/';
      path_ += entry.name;

      // Owns the stat result that `known` and `failed` point into, so both are valid only during
      // this entry's turn.
      std::optional<Result<FileStat>> read;
      const FileStat* known = nullptr;
      const FsError* failed = nullptr;
      EntryType type = entry.type;
      if (prefetch || type == EntryType::unknown) {
        read = folder.statChild(entry.name);
        if (read->ok()) {
          known = &read->value();
          type = known->type();
        } else {
          failed = &read->error();
        }
      }

      // The entry holds references to the shared path and the listing. A visitor that keeps the
      // path must copy it, as the next entry overwrites it.
      Visit answer = visit_(EnumeratedEntry{path_, entry.name, level, type, known, failed, folder, listing.value()});
      if (answer == Visit::stop) return false;
      // An entry whose stat failed is not entered, even when the listing called it a directory.
      if (answer == Visit::skipDescendants || failed || type != EntryType::directory) continue;
      // The package itself has been visited by now; only its contents are left out.
      if (options_.skipPackageContents && isPackageName(entry.name)) continue;

      auto child = folder.openChild(entry.name);
      if (!child) {
        if (!onError_(path_, child.error())) return false;
        continue;
      }
      if (!walk(child.value(), level + 1)) return false;
    }
    path_.resize(base);
    return true;
  }

 private:
  std::string path_;
  const EnumerationOptions& options_;
  const EntryVisitor& visit_;
  const EnumerationErrorHandler& onError_;
};

}  // namespace

bool enumerateTree(const std::string& start, const EnumerationOptions& options, const EntryVisitor& visit,
                   const EnumerationErrorHandler& onError) {
  auto root = Directory::open(start, Directory::FinalLink::refuse);
  if (!root) return onError(start, root.error());
  return Enumeration(start, options, visit, onError).walk(root.value(), 1);
}

}  // namespace orvane
