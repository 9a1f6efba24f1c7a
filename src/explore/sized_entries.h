#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/records.h"

namespace orvane {

// One folder's entries as their sizes arrive: a size finds its entry through an index made
// once, and re-sorting moves each entry at most once, so a folder of tens of thousands of
// entries can be kept largest first many times a second.
class SizedEntries {
 public:
  SizedEntries() = default;
  explicit SizedEntries(std::vector<Entry> listing);

  const std::vector<Entry>& entries() const { return entries_; }
  // Stores a measured size; false when no entry has that URL.
  bool setSize(const std::string& url, std::int64_t size);
  // Largest first; equal sizes keep their current order, unknown sizes (-1) go last.
  void sortLargestFirst();

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> listed_;  // url → place in the listing
  std::vector<std::size_t> positionOf_;                 // place in the listing → position in entries_
  std::vector<std::size_t> listedAt_;                   // position in entries_ → place in the listing
};

}  // namespace orvane
