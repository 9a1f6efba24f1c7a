#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/records.h"

namespace orvane {

// An order of one folder's entries: position by position, the entry's place in the listing.
using EntryOrder = std::vector<std::size_t>;

// The order that puts the largest of `sizes` (by place in the listing) first; equal sizes keep
// their order in `current`, unknown sizes (-1) go last. Plain values in and out, so a big
// folder's order can be worked out away from the thread that shows it.
EntryOrder largestFirst(const std::vector<std::int64_t>& sizes, EntryOrder current);

// One folder's entries as their sizes arrive: a size finds its entry through an index made
// once, and a new order moves each entry at most once, so a folder of tens of thousands of
// entries can be kept largest first many times a second.
class SizedEntries {
 public:
  SizedEntries() = default;
  explicit SizedEntries(std::vector<Entry> listing);

  const std::vector<Entry>& entries() const { return entries_; }
  // Stores a measured size; false when no entry has that URL.
  bool setSize(const std::string& url, std::int64_t size);

  // The sizes by place in the listing, and the current order: what `largestFirst` needs.
  std::vector<std::int64_t> sizesByPlace() const;
  const EntryOrder& order() const { return listedAt_; }
  // Puts the entries in `order` (of these entries: ignored when it has another length).
  void apply(const EntryOrder& order);
  // Largest first, here and now.
  void sortLargestFirst() { apply(largestFirst(sizesByPlace(), order())); }

  // Where the entry that has this place in the listing, or this URL, stands now.
  std::size_t positionOfPlace(std::size_t place) const { return positionOf_[place]; }
  std::optional<std::size_t> positionOf(const std::string& url) const;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> listed_;  // url → place in the listing
  std::vector<std::size_t> positionOf_;                 // place in the listing → position in entries_
  EntryOrder listedAt_;                                 // position in entries_ → place in the listing
};

}  // namespace orvane
