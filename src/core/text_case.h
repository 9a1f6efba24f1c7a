#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Lower-cases text as Unicode where it is valid UTF-8; other bytes are kept as they are.
std::string lowerCased(std::string_view text);

// Enough for any one file name lower-cased (a name is at most 255 bytes, and lower-casing
// never makes a character more than four bytes long).
inline constexpr std::size_t kLowerCaseNameBuffer = 1024;

// The same lower-casing written into `buffer`, for names checked on every entry of a walk;
// nothing when it does not fit.
std::optional<std::string_view> lowerCasedInto(std::string_view text, std::span<char> buffer);

// True when `text` lower-cased equals `lower` (which must already be lower case).
bool equalsLowerCased(std::string_view text, std::string_view lower);

// A fixed set of names matched by lower-case equality, cheap enough to test every component
// of every path of a walk: plain ASCII text is filtered by length and compared without any
// allocation; only other text is lower-cased in full.
class LowerCaseNameSet {
 public:
  explicit LowerCaseNameSet(const std::vector<std::string_view>& names);
  bool contains(std::string_view text) const;

 private:
  bool containsLower(std::string_view lower) const;

  std::vector<std::vector<std::string>> byLength_;  // lower-cased names, indexed by byte length
  std::size_t longest_ = 0;
};

}  // namespace orvane
