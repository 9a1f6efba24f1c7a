#pragma once

// The settings file is checked before Qt reads it. Qt parses every value of the file as soon
// as it loads it, and a value of its binary form (@Variant, @DateTime) nested deeply enough
// overflows the stack in that parse, and a list claiming billions of entries asks for memory
// by the hundred gigabytes.
// This check finds each value as Qt's INI reader does, without Qt, and walks the binary form
// with a depth limit. Qt-free, so a fuzz target can drive it alone.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// No settings file Orvane writes comes near these.
inline constexpr std::size_t kSettingsFileLimit = 4 * 1024 * 1024;
inline constexpr int kDeepestSettingsValue = 32;

// What is wrong with the text of a settings file, as a sentence; nothing when Qt may read it.
std::optional<std::string> settingsFileProblem(std::string_view text);

}  // namespace orvane
