#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/child_names.h"
#include "core/records.h"

namespace orvane {

struct BuildMatch {
  std::string kind;  // the rule's title, also its identity
  Verdict verdict = Verdict::safe;
  std::string what;
};

// Whether a folder is recognised build output or a dependency folder, from its name and the
// names beside it (listed from its parent when not given); failing those, whether it tags
// itself as a cache (`tagged`: that answer when the caller has read it already, else read
// here). Safe from any thread.
std::optional<BuildMatch> matchBuildFolder(const std::string& folder, const NameSet* siblingNames = nullptr,
                                           std::optional<bool> tagged = std::nullopt);

// Whether matchBuildFolder could recognise a folder of this name without its cache tag: a
// rule names it (whatever lies beside it), or it may be Xcode derived data.
bool mayBeNamedBuildFolder(std::string_view name);

// Xcode derived data: a marker inside, or inside one of its first twelve non-hidden children.
bool looksLikeDerivedData(const std::string& folder);

// Archive findings become kept and unselectable; the others pass unchanged.
std::vector<Finding> markReleaseArchives(std::vector<Finding> findings);

inline constexpr std::string_view kArchiveKind = "App Store archive";

}  // namespace orvane
