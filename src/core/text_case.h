#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Lower-cases text as Unicode where it is valid UTF-8; other bytes are kept as they are.
std::string lowerCased(std::string_view text);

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
