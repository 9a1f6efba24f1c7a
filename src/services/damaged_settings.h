#pragma once

// A settings file that would hang or crash Qt's reading of it (a FIFO, a device, huge, a value
// nested too deep) is set aside under a new name, never removed, so the program starts with
// the default settings and the user can still look at what the file held.

#include <optional>
#include <string>

namespace orvane {

struct DamagedSettings {
  std::string notice;      // the sentence for the user
  bool setAside = false;   // false: it is still in place, and must not be read
};

// Nothing when the file is absent or sound; checked before Qt opens it.
std::optional<DamagedSettings> setAsideDamagedSettings(const std::string& file);

}  // namespace orvane
