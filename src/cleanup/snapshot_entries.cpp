/*
 * Keeps the entries in one vector and finds them by hash through a table of positions, probed
 * linearly. Lookups, appends and the bulk build settle on a slot through slotOf, which needs a
 * sized table with an empty slot left. Moving an entry makes its slot stale, which is why erasing
 * rebuilds the index.
 */
#include "cleanup/snapshot_entries.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <stdexcept>

namespace orvane {

SnapshotEntries::SnapshotEntries(std::initializer_list<value_type> entries) {
  for (const auto& [key, stamp] : entries) insert_or_assign(key, stamp);
}

SnapshotEntries SnapshotEntries::fromParts(std::vector<Part> parts) {
  std::size_t total = 0;
  for (const Part& part : parts) total += part.size();
  SnapshotEntries whole;
  // The total counts repeated keys too, so neither the vector nor the index has to grow in the
  // loop.
  whole.items_.reserve(total);
  whole.resetIndex(total);
  for (Part& part : parts) {
    for (value_type& entry : part) {
      const std::size_t slot = whole.slotOf(entry.first);
      if (whole.slots_[slot] != 0) {
        // A repeated key keeps the position of its first meeting and takes only the later stamp.
        whole.items_[whole.slots_[slot] - 1].second = std::move(entry.second);
        continue;
      }
      whole.items_.push_back(std::move(entry));
      whole.slots_[slot] = static_cast<std::uint32_t>(whole.items_.size());
    }
    Part().swap(part);  // each part is freed as soon as it is taken over
  }
  return whole;
}

std::size_t SnapshotEntries::slotOf(std::string_view key) const {
  // The table's length is a power of two, so the mask keeps the hash in range and wraps the probe
  // from the last slot to the first.
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = std::hash<std::string_view>{}(key) & mask;
  while (slots_[slot] != 0 && items_[slots_[slot] - 1].first != key) slot = (slot + 1) & mask;
  return slot;
}

void SnapshotEntries::resetIndex(std::size_t count) {
  slots_.assign(std::bit_ceil(std::max<std::size_t>(8, count * 2)), 0);
}

void SnapshotEntries::reindex() {
  resetIndex(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) slots_[slotOf(items_[i].first)] = static_cast<std::uint32_t>(i + 1);
}

SnapshotEntries::iterator SnapshotEntries::find(std::string_view key) {
  // A default-constructed set has no slots, and slotOf would read outside the empty table.
  if (slots_.empty()) return items_.end();
  const std::uint32_t held = slots_[slotOf(key)];
  return held == 0 ? items_.end() : items_.begin() + (held - 1);
}

SnapshotEntries::const_iterator SnapshotEntries::find(std::string_view key) const {
  if (slots_.empty()) return items_.end();
  const std::uint32_t held = slots_[slotOf(key)];
  return held == 0 ? items_.end() : items_.begin() + (held - 1);
}

FileStamp& SnapshotEntries::at(std::string_view key) {
  auto found = find(key);
  if (found == items_.end()) throw std::out_of_range("no snapshot entry");
  return found->second;
}

const FileStamp& SnapshotEntries::at(std::string_view key) const {
  auto found = find(key);
  if (found == items_.end()) throw std::out_of_range("no snapshot entry");
  return found->second;
}

SnapshotEntries::iterator SnapshotEntries::append(std::string_view key, FileStamp stamp) {
  items_.emplace_back(std::string(key), std::move(stamp));
  // The new entry is already counted: the fifth finds 8 slots, fewer than 10, and the rebuild to
  // 16 indexes it with the others.
  if (slots_.size() < items_.size() * 2) {
    reindex();
  } else {
    slots_[slotOf(items_.back().first)] = static_cast<std::uint32_t>(items_.size());
  }
  return items_.end() - 1;
}

FileStamp& SnapshotEntries::operator[](std::string_view key) {
  auto found = find(key);
  return (found != items_.end() ? found : append(key, FileStamp{}))->second;
}

void SnapshotEntries::insert_or_assign(std::string_view key, FileStamp stamp) {
  auto found = find(key);
  if (found != items_.end()) found->second = std::move(stamp);
  else append(key, std::move(stamp));
}

std::size_t SnapshotEntries::erase(std::string_view key) {
  auto found = find(key);
  if (found == items_.end()) return 0;
  // The last entry fills the gap, so erasing changes the order.
  if (found != items_.end() - 1) *found = std::move(items_.back());
  items_.pop_back();
  // Clearing just the one slot would cut the probe chains that run through it.
  reindex();
  return 1;
}

bool operator==(const SnapshotEntries& a, const SnapshotEntries& b) {
  // Keys are unique on both sides, so with equal sizes it is enough to find each key of one in the
  // other.
  if (a.size() != b.size()) return false;
  for (const auto& [key, stamp] : a) {
    auto found = b.find(key);
    if (found == b.end() || found->second != stamp) return false;
  }
  return true;
}

}  // namespace orvane
