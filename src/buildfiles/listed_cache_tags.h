#pragma once

// The cache tags a scan read while deciding about a folder's listing, kept until the walk
// reaches each of those folders, so that no folder's tag is read twice. Memory stays that of
// one listing per level the walk is inside.
//
// Calling rules: the walk is depth-first and pre-order and reaches a folder's entries in
// listing order. When a listing is read, `list` its entries' level (what an earlier listing
// at that level left is forgotten), then `remember` answers in listing order; `take` is asked
// for every entry the walk reaches.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

class ListedCacheTags {
 public:
  void list(int level);
  void remember(int level, std::string path, bool tagged);
  // The answer read for this entry of the current listing at `level`, if any.
  std::optional<bool> take(int level, const std::string& path);

 private:
  struct Listing {
    std::vector<std::pair<std::string, bool>> answers;  // in listing order
    std::size_t next = 0;                               // the first not yet taken
  };
  Listing& at(int level);
  std::vector<Listing> levels_;
};

}  // namespace orvane
