#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/paths.h"

namespace orvane {

// Why a location must never be moved to the Trash, as the one sentence the user sees;
// nothing when it is not protected. Safe from any thread.
std::optional<std::string> protectionReason(std::string_view location);

// Whether the location is the root of a mounted file system, when the caller already knows
// it from the metadata it read (a walk does); `ask` queries the file system.
enum class VolumeFact { ask, yes, no, unknown };

// The same rules for a location whose standardized and resolved forms are already known
// (walks carry the resolved path down instead of resolving every entry again).
std::optional<std::string> protectionReason(const PathForms& forms, VolumeFact volume = VolumeFact::ask);

struct ProtectionTables;
// The same rules with tables built for other places (tests build a fixture home's).
std::optional<std::string> protectionReason(const PathForms& forms, const ProtectionTables& tables,
                                            VolumeFact volume = VolumeFact::ask);

// The facts of the rules that look at every component of a location's forms, first found
// first; a walk carries them down from each folder to its entries (protection_trail.h).
struct ComponentFacts {
  bool mainFolder = false;
  // A component marking a protected subtree: from the standardized form, else the resolved one.
  std::optional<std::string_view> sensitiveComponent;
  // The name of a credential store holding the standardized form, else the resolved one.
  std::optional<std::string_view> store;
  // The location is package data in a Python environment (python_environment.h): its
  // extension alone does not make it a secret.
  bool packageData = false;
};

// The rules in their order, with the component facts already known.
std::optional<std::string> protectionReason(const PathForms& forms, const ProtectionTables& tables, VolumeFact volume,
                                            const ComponentFacts& facts);

// A drive's own trash folder: ".Trash-" followed by a user's number, in any letter case.
bool isTopDirectoryTrashName(std::string_view name);

// The volume fact of metadata read from the resolved location.
VolumeFact volumeFact(const std::optional<bool>& isMountRoot);

namespace sentences {
inline constexpr std::string_view mainFolder = "This is one of your computer's main folders.";
inline constexpr std::string_view wholeDrive = "This is a whole drive.";
inline constexpr std::string_view belongsToSystem = "This belongs to the system.";
inline constexpr std::string_view outsideAllowedAreas = "It's outside your home folder and your drives.";
inline constexpr std::string_view xcodeOrSelf = "Orvane won't remove Xcode or itself.";
std::string insideSensitiveFolder(std::string_view component);
std::string looksLikeSecret(std::string_view name);
}  // namespace sentences

}  // namespace orvane
