/*
 * Keeps the fixed wording as compile-time views of string literals, and builds the lines that
 * carry numbers from std::to_string and byteText. Everything is inline, so several source files
 * can include it without duplicate definitions.
 */
#pragma once

// The words of the review: what every front end shows before anything is moved.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/byte_text.h"

namespace orvane::sentences {

inline constexpr std::string_view inspectingSelection = "Inspecting every selected path\u2026";
inline constexpr std::string_view recheckingSelection = "Rechecking selected items\u2026";

inline constexpr std::string_view reviewTitle = "Review before moving";
inline constexpr std::string_view reviewWarning =
    "Entire folders and their contents will move. Recognition does not establish that you no longer need these "
    "files. Close affected apps and keep an independent backup.";
inline constexpr std::string_view reviewItemsSection = "Items in this review";
inline constexpr std::string_view reviewNoItems = "No items passed inspection. Nothing can be moved.";
inline constexpr std::string_view reviewBlockedSection = "Blocked \u2014 no override";
inline constexpr std::string_view reviewAcknowledgement =
    "I reviewed these paths and understand that data loss is possible. I have a backup of anything I need.";
inline constexpr std::string_view reviewNote =
    "Items are rechecked against this review before moving. Changes or incomplete checks block the item. Trash "
    "recovery and rebuilding are not guaranteed.";

// Both counts are shown even at zero: 3 and 0 give "3 passed the current checks · 0 blocked".
inline std::string reviewCounts(std::size_t passed, std::size_t blocked) {
  return std::to_string(passed) + " passed the current checks \u00B7 " + std::to_string(blocked) + " blocked";
}

// The wording has no singular form, so a count of 1 reads "1 filesystem entries inspected".
inline std::string reviewItemDetail(std::size_t entries, std::int64_t bytes) {
  return std::to_string(entries) + " filesystem entries inspected \u00B7 " + byteText(bytes) + " logical size";
}

// Here the count is of selected items, whereas reviewItemDetail counts the filesystem entries
// inspected.
inline std::string reviewSelection(std::size_t count, std::int64_t bytes) {
  return std::to_string(count) + " selected \u00B7 " + byteText(bytes) + " logical size";
}

}  // namespace orvane::sentences
