/*
 * Holds either a value or an error in one variant, whose index tells which. Callers test ok()
 * before reading either side.
 */
#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "core/fs_error.h"

namespace orvane {

// The value of an operation that may fail (with an FsError unless told otherwise).
template <class T, class E = FsError>
class Result {
 public:
  // Both constructors are implicit, so a function can return a plain value or error. T and E must
  // be different types.
  Result(T value) : state_(std::move(value)) {}
  Result(E error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { assert(ok()); return std::get<0>(state_); }
  T& value() & { assert(ok()); return std::get<0>(state_); }
  T value() && { assert(ok()); return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  const E& error() const { assert(!ok()); return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

// The empty value of an operation that only succeeds or fails.
struct Done {};
using Status = Result<Done>;

}  // namespace orvane
