/*
 * Lower-cases UTF-8 text and matches names by their lower-case form. The conversions all go
 * through lowerCaseEach, which hands its result byte by byte to a callable: lowerCased collects
 * the bytes in a string, lowerCasedInto in the caller's buffer. The comparisons try a stack buffer
 * first and build a string only when the result does not fit.
 */
#include "core/text_case.h"

#include "core/utf8.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace orvane {
namespace {

bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Made once, on first use, and kept for the life of the process. When the system has no such
// locale this stays null, and lowerCaseEach then passes non-ASCII characters through unchanged.
locale_t unicodeLocale() {
  static locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

// Lower-cases `text` into `put`, one byte at a time; ASCII without a locale.
template <class Put>
void lowerCaseEach(std::string_view text, Put put) {
  if (isAscii(text)) {
    for (char c : text) put(asciiLower(c));
    return;
  }
  locale_t locale = unicodeLocale();
  for (std::size_t i = 0; i < text.size();) {
    char32_t value;
    // Length 0 stands for both an ASCII byte and an invalid one. Both go through asciiLower, which
    // leaves bytes from 0x80 up alone, so broken sequences survive byte for byte.
    std::size_t length = static_cast<unsigned char>(text[i]) < 0x80 ? 0 : decodeUtf8(text, i, value);
    if (length == 0) {
      put(asciiLower(text[i]));
      ++i;
      continue;
    }
    char32_t lower = locale ? static_cast<char32_t>(::towlower_l(static_cast<wint_t>(value), locale)) : value;
    char bytes[4];
    // The lower-case form can have another length than the source: U+212A takes three bytes, its
    // lower case k takes one. So `i` moves on by the source length, not by what was written.
    for (std::size_t k = 0, n = encodeUtf8(lower, bytes); k < n; ++k) put(bytes[k]);
    i += length;
  }
}

}  // namespace

std::string lowerCased(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  lowerCaseEach(text, [&out](char c) { out += c; });
  return out;
}

std::optional<std::string_view> lowerCasedInto(std::string_view text, std::span<char> buffer) {
  std::size_t used = 0;
  bool fits = true;
  lowerCaseEach(text, [&](char c) {
    // Bytes past the end are counted but not stored, so text that is too long leaves a partly
    // filled buffer and returns nothing. The returned view points into `buffer` and lasts no
    // longer than it does.
    if (used < buffer.size()) buffer[used] = c;
    fits = fits && used < buffer.size();
    ++used;
  });
  if (!fits) return std::nullopt;
  return std::string_view(buffer.data(), used);
}

bool equalsLowerCased(std::string_view text, std::string_view lower) {
  if (isAscii(text)) {
    // ASCII keeps its length when lower-cased, so differing lengths settle the answer. Other text
    // may shrink or grow and has to be converted first.
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (asciiLower(text[i]) != lower[i]) return false;
    return true;
  }
  char buffer[kLowerCaseNameBuffer];
  if (auto shortened = lowerCasedInto(text, buffer)) return *shortened == lower;
  return lowerCased(text) == lower;
}

LowerCaseNameSet::LowerCaseNameSet(const std::vector<std::string_view>& names) {
  for (auto name : names) {
    std::string lower = lowerCased(name);
    // One more than the length, so that the length itself is a valid index: a name of 3 bytes
    // needs 4 buckets.
    if (lower.size() >= byLength_.size()) byLength_.resize(lower.size() + 1);
    longest_ = std::max(longest_, lower.size());
    byLength_[lower.size()].push_back(std::move(lower));
  }
}

bool LowerCaseNameSet::containsLower(std::string_view lower) const {
  if (lower.size() >= byLength_.size()) return false;
  for (const auto& name : byLength_[lower.size()])
    if (name == lower) return true;
  return false;
}

bool LowerCaseNameSet::contains(std::string_view text) const {
  if (isAscii(text) && (text.size() > longest_ || byLength_[text.size()].empty())) return false;
  char buffer[kLowerCaseNameBuffer];
  if (auto lower = lowerCasedInto(text, buffer)) return containsLower(*lower);
  return containsLower(lowerCased(text));
}

}  // namespace orvane
