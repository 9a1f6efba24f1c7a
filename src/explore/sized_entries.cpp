/*
 * Orders a folder's entries by sorting their places in the listing instead of the entries.
 * SizedEntries keeps two maps that are each other's inverse, position to place and place to
 * position, and apply replaces both together. A new size changes no order until a sorted one is
 * applied.
 */
#include "explore/sized_entries.h"

#include <algorithm>
#include <numeric>

namespace orvane {

EntryOrder largestFirst(const std::vector<std::int64_t>& sizes, EntryOrder current) {
  // Unknown sizes are -1 and so fall behind even empty entries. Sizes {5, -1, 9} in listing order
  // give {2, 0, 1}.
  const auto larger = [&sizes](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; };
  if (!std::is_sorted(current.begin(), current.end(), larger))
    std::stable_sort(current.begin(), current.end(), larger);
  return current;
}

SizedEntries::SizedEntries(std::vector<Entry> listing)
    : entries_(std::move(listing)), positionOf_(entries_.size()), listedAt_(entries_.size()) {
  listed_.reserve(entries_.size());
  // With duplicate URLs the first entry keeps the index.
  for (std::size_t i = 0; i < entries_.size(); ++i) listed_.emplace(entries_[i].url, i);
  std::iota(positionOf_.begin(), positionOf_.end(), 0);
  std::iota(listedAt_.begin(), listedAt_.end(), 0);
}

bool SizedEntries::setSize(const std::string& url, std::int64_t size) {
  auto found = listed_.find(url);
  if (found == listed_.end()) return false;
  entries_[found->second].size = size;
  return true;
}

std::vector<std::int64_t> SizedEntries::sizesByPlace() const {
  std::vector<std::int64_t> sizes;
  sizes.reserve(entries_.size());
  for (const Entry& entry : entries_) sizes.push_back(entry.size);
  return sizes;
}

std::optional<std::size_t> SizedEntries::positionOf(const std::string& url) const {
  const auto found = listed_.find(url);
  if (found == listed_.end()) return std::nullopt;
  return positionOf_[found->second];
}

void SizedEntries::apply(EntryOrder order) {
  // Only the length is checked: `order` must hold each place exactly once, or positionOf_ would no
  // longer be its inverse.
  if (order.size() != entries_.size() || order == listedAt_) return;
  listedAt_ = std::move(order);
  for (std::size_t position = 0; position < listedAt_.size(); ++position) positionOf_[listedAt_[position]] = position;
}

}  // namespace orvane
