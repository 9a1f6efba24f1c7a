#include "explore/sized_entries.h"

#include <algorithm>
#include <numeric>

namespace orvane {

SizedEntries::SizedEntries(std::vector<Entry> listing)
    : entries_(std::move(listing)), positionOf_(entries_.size()), listedAt_(entries_.size()) {
  listed_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) listed_.emplace(entries_[i].url, i);
  std::iota(positionOf_.begin(), positionOf_.end(), 0);
  std::iota(listedAt_.begin(), listedAt_.end(), 0);
}

bool SizedEntries::setSize(const std::string& url, std::int64_t size) {
  auto found = listed_.find(url);
  if (found == listed_.end()) return false;
  entries_[positionOf_[found->second]].size = size;
  return true;
}

void SizedEntries::sortLargestFirst() {
  const auto larger = [](const Entry& a, const Entry& b) { return a.size > b.size; };
  if (std::is_sorted(entries_.begin(), entries_.end(), larger)) return;
  std::vector<std::size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return entries_[a].size > entries_[b].size; });
  std::vector<Entry> sorted;
  sorted.reserve(entries_.size());
  std::vector<std::size_t> listedAt(entries_.size());
  for (std::size_t position = 0; position < order.size(); ++position) {
    sorted.push_back(std::move(entries_[order[position]]));
    listedAt[position] = listedAt_[order[position]];
    positionOf_[listedAt[position]] = position;
  }
  entries_ = std::move(sorted);
  listedAt_ = std::move(listedAt);
}

}  // namespace orvane
