#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// A folder's entries read in an order without moving them: the entries stay where the
// listing put them and the order says which to read at each position. Cheap to copy.
class EntriesInOrder {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;
    iterator() = default;
    iterator(const Entry* listing, const std::size_t* place) : listing_(listing), place_(place) {}
    reference operator*() const { return listing_[*place_]; }
    pointer operator->() const { return &listing_[*place_]; }
    iterator& operator++() {
      ++place_;
      return *this;
    }
    iterator operator++(int) { return {listing_, place_++}; }
    bool operator==(const iterator& other) const { return place_ == other.place_; }

   private:
    const Entry* listing_ = nullptr;
    const std::size_t* place_ = nullptr;
  };

  EntriesInOrder(const std::vector<Entry>& listing, const EntryOrder& order) : listing_(&listing), order_(&order) {}
  iterator begin() const { return {listing_->data(), order_->data()}; }
  iterator end() const { return {listing_->data(), order_->data() + order_->size()}; }
  std::size_t size() const { return order_->size(); }
  bool empty() const { return order_->empty(); }
  const Entry& operator[](std::size_t position) const { return (*listing_)[(*order_)[position]]; }
  const Entry& front() const { return (*this)[0]; }
  const Entry& back() const { return (*this)[size() - 1]; }

 private:
  const std::vector<Entry>* listing_;
  const EntryOrder* order_;
};

// One folder's entries as their sizes arrive: a size finds its entry through an index made
// once, and a new order only replaces the order, never moves an entry, so a folder of a
// hundred thousand entries can be kept largest first several times a second.
class SizedEntries {
 public:
  SizedEntries() = default;
  explicit SizedEntries(std::vector<Entry> listing);

  // In the current order.
  EntriesInOrder entries() const { return {entries_, listedAt_}; }
  // In the listing's order, for what does not depend on the order (largest, total).
  const std::vector<Entry>& listed() const { return entries_; }
  // Stores a measured size; false when no entry has that URL.
  bool setSize(const std::string& url, std::int64_t size);

  // The sizes by place in the listing, and the current order: what `largestFirst` needs.
  std::vector<std::int64_t> sizesByPlace() const;
  const EntryOrder& order() const { return listedAt_; }
  // Makes `order` current (of these entries: ignored when it has another length).
  void apply(EntryOrder order);
  // Largest first, here and now.
  void sortLargestFirst() { apply(largestFirst(sizesByPlace(), order())); }

  // Where the entry that has this place in the listing, or this URL, stands now.
  std::size_t positionOfPlace(std::size_t place) const { return positionOf_[place]; }
  std::optional<std::size_t> positionOf(const std::string& url) const;

 private:
  std::vector<Entry> entries_;                           // in the listing's order, never moved
  std::unordered_map<std::string, std::size_t> listed_;  // url → place in the listing
  std::vector<std::size_t> positionOf_;                 // place in the listing → position in the order
  EntryOrder listedAt_;                                 // position in the order → place in the listing
};

}  // namespace orvane
