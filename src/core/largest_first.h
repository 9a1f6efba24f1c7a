#pragma once

#include <algorithm>
#include <vector>

namespace orvane {

// Largest size first; equal sizes keep their order, and unknown sizes (-1) go last.
template <class Item>
void sortLargestFirst(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.size > b.size; });
}

}  // namespace orvane
