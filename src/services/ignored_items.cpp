/*
 * Uses a settings dictionary as a set, with the ignored values as its keys. Adding and removing
 * both read the stored map, change a copy and pass the pair to store, which writes only when the
 * two differ.
 */
#include "services/ignored_items.h"

namespace orvane {
namespace {

const char* keyOf(IgnoredKind kind) {
  return kind == IgnoredKind::finding ? IgnoredItems::kFindingsKey : IgnoredItems::kCategoriesKey;
}

}  // namespace

std::map<std::string, std::string> IgnoredItems::stored(IgnoredKind kind) const {
  // A dictionary that was not stored yet counts as empty, so the first add needs no case of its
  // own.
  return settings_.readDataMap(keyOf(kind)).value_or(std::map<std::string, std::string>{});
}

std::vector<std::string> IgnoredItems::list(IgnoredKind kind) const {
  std::vector<std::string> values;
  for (const auto& entry : stored(kind)) values.push_back(entry.first);
  return values;
}

IgnoreChange IgnoredItems::add(IgnoredKind kind, const std::vector<std::string>& values) {
  const auto before = stored(kind);
  auto after = before;
  // try_emplace leaves an existing entry alone, so adding only known values keeps the maps equal
  // and gives `unchanged`.
  for (const auto& value : values) after.try_emplace(value, std::string());
  return store(kind, before, after);
}

IgnoreChange IgnoredItems::remove(IgnoredKind kind, const std::vector<std::string>& values) {
  const auto before = stored(kind);
  auto after = before;
  for (const auto& value : values) after.erase(value);
  return store(kind, before, after);
}

IgnoreChange IgnoredItems::store(IgnoredKind kind, const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  if (after == before) return IgnoreChange::unchanged;
  return settings_.writeDataMap(keyOf(kind), after) ? IgnoreChange::changed : IgnoreChange::notSaved;
}

}  // namespace orvane
