#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::cli {

// Builds one compact JSON document. Strings are written byte-exact with the action log's rule:
// bytes that are not UTF-8 become \udcXX escapes.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& string(std::string_view bytes);
  JsonWriter& number(std::int64_t value);
  JsonWriter& boolean(bool value);
  JsonWriter& null();
  template <class Optional>
  JsonWriter& stringOrNull(const Optional& value) {
    return value ? string(*value) : null();
  }
  JsonWriter& numberOrNull(const std::optional<std::int64_t>& value) { return value ? number(*value) : null(); }

  // The document with a final line feed.
  std::string text() const { return out_ + "\n"; }

 private:
  void beforeValue();

  std::string out_;
  std::vector<bool> empty_;  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace orvane::cli
