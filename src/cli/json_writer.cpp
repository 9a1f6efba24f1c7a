/*
 * Appends JSON text to one string, with beforeValue deciding where commas go. Callers must close
 * each container they begin, with the matching end call, and write exactly one value after each
 * key.
 */
#include "cli/json_writer.h"

#include "core/json_text.h"

namespace orvane::cli {

void JsonWriter::beforeValue() {
  // The comma of a pair was settled when its key was written: after {"a":1 the key "b" adds the
  // comma, and its value adds none.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // At the top level no container is open, so there is nothing to separate.
  if (!empty_.empty()) {
    if (!empty_.back()) out_ += ',';
    empty_.back() = false;
  }
}

JsonWriter& JsonWriter::beginObject() {
  beforeValue();
  out_ += '{';
  empty_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  // Back to the enclosing container, which was marked as not empty when this one began.
  empty_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  empty_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  empty_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += jsonString(name) + ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view bytes) {
  beforeValue();
  out_ += jsonString(bytes);
  return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

}  // namespace orvane::cli
