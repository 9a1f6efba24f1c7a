#include "services/damaged_settings.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "core/file_system.h"
#include "core/fs_error.h"
#include "core/shown_path.h"
#include "services/settings_file_check.h"

namespace orvane {
namespace {

// What is wrong with the file, or nothing. What Qt merely fails to open (a folder, a file
// without permission) is left to it: it reads nothing and neither hangs nor crashes.
std::optional<std::string> problemOf(const std::string& file) {
  if (existence(file).isDirectory) return std::nullopt;
  auto text = readSmallFile(file, kSettingsFileLimit, FinalLink::follow);
  if (!text) {
    const int code = text.error().code;
    if (code == EINVAL || code == EFBIG) return text.error().description;
    return std::nullopt;
  }
  return settingsFileProblem(*text);
}

// Renames the file to NAME.damaged (or NAME.damaged-2 … -9 when earlier ones are there): an
// earlier damaged file is never replaced. The name it got, or the error.
Result<std::string> renameAside(const std::string& file) {
  int error = EEXIST;
  for (int attempt = 1; attempt <= 9 && error == EEXIST; ++attempt) {
    const std::string aside = file + ".damaged" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    error = errno;
  }
  return FsError::fromErrno(error);
}

}  // namespace

std::optional<DamagedSettings> setAsideDamagedSettings(const std::string& file) {
  auto problem = problemOf(file);
  if (!problem) return std::nullopt;
  const std::string damaged = "The settings file " + shownPath(file) + " is damaged: " + *problem;
  auto aside = renameAside(file);
  if (aside)
    return DamagedSettings{damaged + " It was set aside as " + shownPath(*aside) +
                               ", and Orvane starts with the default settings.",
                           true};
  return DamagedSettings{damaged + " It could not be set aside (" + aside.error().description +
                             "), so Orvane starts with the default settings and does not keep changes to them.",
                         false};
}

}  // namespace orvane
