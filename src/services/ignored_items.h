#pragma once

// What the user said "not this one" about: build findings by their byte-exact path and Quick
// Clean categories by id. Kept in the settings as dictionaries keyed like the grants (the
// value is unused and empty); ignored items are left out of suggestions and selections, and
// can be listed and taken back. Read afresh on every call, so two programs share one list.

#include <map>
#include <string>
#include <vector>

#include "services/settings_store.h"

namespace orvane {

enum class IgnoredKind { finding, category };

// What a change did.
enum class IgnoreChange {
  changed,    // stored
  unchanged,  // already as asked; the settings file is not rewritten
  notSaved,   // the settings could not be written; nothing changed
};

class IgnoredItems {
 public:
  static constexpr const char* kFindingsKey = "ignoredBuildFindings";
  static constexpr const char* kCategoriesKey = "ignoredCleanCategories";

  explicit IgnoredItems(SettingsStore& settings) : settings_(settings) {}

  // The ignored paths or category ids, sorted by their bytes.
  std::vector<std::string> list(IgnoredKind kind) const;

  IgnoreChange add(IgnoredKind kind, const std::vector<std::string>& values);
  IgnoreChange remove(IgnoredKind kind, const std::vector<std::string>& values);

 private:
  std::map<std::string, std::string> stored(IgnoredKind kind) const;
  IgnoreChange store(IgnoredKind kind, const std::map<std::string, std::string>& before,
                     const std::map<std::string, std::string>& after);

  SettingsStore& settings_;
};

}  // namespace orvane
