#pragma once

// The login item as an XDG autostart entry: $XDG_CONFIG_HOME/autostart/orvane.desktop, which
// starts the program with --login-item. The entry counts as enabled while the file exists and
// does not say Hidden=true (how desktops switch an entry off without deleting it).

#include <optional>
#include <string>

#include "platform/login_item.h"

namespace orvane {

class XdgAutostartLoginItem final : public LoginItem {
 public:
  // `program`: the executable to start; by default `orvane` beside the running program.
  explicit XdgAutostartLoginItem(std::string program = defaultProgram());

  Status setEnabled(bool on) override;
  bool enabled() const override;

  static std::string entryPath();
  static std::string defaultProgram();

 private:
  std::string program_;
};

// The desktop entry's Exec value: the program quoted as the Desktop Entry specification
// requires, then --login-item. Nothing for a path no desktop file can hold.
std::optional<std::string> autostartExec(const std::string& program);

}  // namespace orvane
