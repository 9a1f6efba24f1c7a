#pragma once

// The window appearance: follow the desktop (the style and palette the program started with),
// or Fusion with a full light or dark palette on the whole application. Stored under
// "appearance" as "System", "Light" or "Dark"; anything else reads as System.

#include <QPalette>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

enum class AppTheme { system, light, dark };

inline constexpr std::string_view kAppearanceKey = "appearance";

AppTheme themeFromStored(const std::optional<std::string>& stored);
std::string_view storedName(AppTheme theme);

class Appearance {
 public:
  // Remembers the start-up look; make it once the application object exists.
  Appearance();

  // Changes every window at once, including those already open.
  void apply(AppTheme theme);
  AppTheme current() const { return current_; }

 private:
  QString startStyle_;
  QPalette startPalette_;
  AppTheme current_ = AppTheme::system;
};

}  // namespace orvane
