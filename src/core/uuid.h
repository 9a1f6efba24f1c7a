/*
 * A plain 16-byte value, all zeros until filled, that compares byte by byte from the first and so
 * can be sorted.
 */
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace orvane {

// A random 128-bit identifier (version 4).
struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  static Uuid random();
  std::string text() const;

  friend bool operator==(const Uuid&, const Uuid&) = default;
  friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace orvane
