#pragma once

// Where an entry stands in a Python environment (a folder holding pyvenv.cfg): files under its
// lib/python*/site-packages/ are packages installed from an index, whose data (certificate
// bundles among them) is not the user's secret. Only there is the sensitive-extension rule
// set aside; every other rule still holds, and nowhere else.

#include <cstdint>
#include <string_view>

namespace orvane {

enum class EnvironmentPlace : std::uint8_t { outside, environment, lib, version, packages };

inline constexpr std::string_view kEnvironmentConfig = "pyvenv.cfg";

// The place of a folder's entry `name`, from the folder's own place.
EnvironmentPlace placeOfEntry(EnvironmentPlace folder, std::string_view name);

// A folder's place once its listing is read: one holding pyvenv.cfg is an environment.
EnvironmentPlace placeOfFolder(EnvironmentPlace own, bool holdsConfig);

// Whether the entries of a folder at this place are package data.
inline bool holdsPackageData(EnvironmentPlace folder) { return folder == EnvironmentPlace::packages; }

}  // namespace orvane
