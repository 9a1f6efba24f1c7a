#include "platform/xdg_autostart_login_item.h"

#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "core/file_system.h"
#include "core/locations.h"
#include "core/paths.h"
#include "core/utf8.h"

namespace orvane {
namespace {

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// Whether the [Desktop Entry] group says Hidden=true.
bool saysHidden(const std::string& content) {
  std::istringstream lines(content);
  std::string line;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    std::string_view text = trimmed(line);
    if (text.starts_with('[')) {
      inEntry = text == "[Desktop Entry]";
      continue;
    }
    if (!inEntry || !text.starts_with("Hidden")) continue;
    text.remove_prefix(6);
    text = trimmed(text);
    if (!text.starts_with('=')) continue;
    text.remove_prefix(1);
    if (trimmed(text) == "true") return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> autostartExec(const std::string& program) {
  if (!isValidUtf8(program)) return std::nullopt;
  std::string quoted = "\"";
  for (char c : program) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    switch (c) {
      // Quoting escapes these with a backslash, and the string rule then doubles every backslash.
      case '"': quoted += "\\\\\""; break;
      case '`': quoted += "\\\\`"; break;
      case '$': quoted += "\\\\$"; break;
      case '\\': quoted += "\\\\\\\\"; break;
      case '%': quoted += "%%"; break;
      default: quoted += c;
    }
  }
  return quoted + "\" --login-item";
}

XdgAutostartLoginItem::XdgAutostartLoginItem(std::string program) : program_(std::move(program)) {}

std::string XdgAutostartLoginItem::entryPath() { return appendComponent(configHome(), "autostart/orvane.desktop"); }

std::string XdgAutostartLoginItem::defaultProgram() { return appendComponent(ownBundlePath(), "orvane"); }

Status XdgAutostartLoginItem::setEnabled(bool on) {
  const std::string path = entryPath();
  if (!on) {
    // The entry is this program's own file; removing it is how the switch is turned off.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FsError::fromErrno(errno);
    return Done{};
  }
  auto exec = autostartExec(program_);
  if (!exec) return FsError{EINVAL, "The program's location cannot be written into a desktop entry."};
  if (auto made = createFolders(std::string(parentPath(path))); !made) return made.error();
  return writeAtomically(path,
                         "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Orvane\n"
                         "Comment=Shows how full your drives are and helps reclaim space\n"
                         "Exec=" + *exec + "\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n");
}

bool XdgAutostartLoginItem::enabled() const {
  // A damaged entry (a FIFO, a device, huge) is off, and never hangs the start. A desktop
  // entry is a few hundred bytes.
  auto content = readSmallFile(entryPath(), 64 * 1024, FinalLink::follow);
  return content && !saysHidden(*content);
}

}  // namespace orvane
