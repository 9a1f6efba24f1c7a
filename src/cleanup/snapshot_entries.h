#pragma once

// The entries of a tree snapshot, keyed by path relative to the item: one vector of keys and
// stamps with an open-addressing index over it. A walk appends each thread's entries to a
// plain part and the parts are indexed once at the end, so recording an entry allocates no
// node of its own, and a lookup reads one small slot before the entry itself.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cleanup/file_stamp.h"

namespace orvane {

class SnapshotEntries {
 public:
  using value_type = std::pair<std::string, FileStamp>;
  // Entries in the order a walk met them.
  using Part = std::vector<value_type>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  SnapshotEntries() = default;
  SnapshotEntries(std::initializer_list<value_type> entries);

  // The entries of all parts; a key met again, in the order of the parts, replaces its
  // earlier stamp.
  static SnapshotEntries fromParts(std::vector<Part> parts);

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != end(); }
  std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
  // The stamp under `key`; throws std::out_of_range when there is none.
  FileStamp& at(std::string_view key);
  const FileStamp& at(std::string_view key) const;
  // The stamp under `key`, added as an empty stamp when there is none. Adding may move the
  // other stamps: a reference to one of them is not kept across it.
  FileStamp& operator[](std::string_view key);
  void insert_or_assign(std::string_view key, FileStamp stamp);
  // Takes the entry out (in time proportional to the whole; walks never erase). 1 when it was there.
  std::size_t erase(std::string_view key);

  // The same keys with equal stamps, in any order.
  friend bool operator==(const SnapshotEntries& a, const SnapshotEntries& b);

 private:
  // The slot that holds `key`, or the empty slot where it would go; the index is never full.
  std::size_t slotOf(std::string_view key) const;
  // An index for `count` entries with at least half its slots empty, every slot empty.
  void resetIndex(std::size_t count);
  void reindex();
  iterator append(std::string_view key, FileStamp stamp);

  std::vector<value_type> items_;
  std::vector<std::uint32_t> slots_;  // the position of an entry plus one; 0 for an empty slot
};

}  // namespace orvane
