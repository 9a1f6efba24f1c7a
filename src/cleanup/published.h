#pragma once

#include <concepts>
#include <utility>

namespace orvane {

// Stores a published field's new value and emits its change signal; a value equal to the old
// one (where values can be compared) changes nothing and emits nothing.
template <class Owner, class Field, class Value>
void publish(Owner* owner, Field& field, Value&& value, void (Owner::*changed)()) {
  if constexpr (std::equality_comparable<Field>) {
    if (field == value) return;
  }
  field = std::forward<Value>(value);
  (owner->*changed)();
}

}  // namespace orvane
