// The user-dirs.dirs reader, fed any file the desktop or the user may have written. The file is
// read whole up to the size limit and not at all beyond it; the text always gives the eight
// folders, each an absolute standardized path, and each written back in the form
// xdg-user-dirs-update writes reads back the same, so protection never loses a folder.

#include <unistd.h>

#include <string>
#include <vector>

#include "core/paths.h"
#include "fuzz_support.h"
#include "safety/user_folders.h"

using namespace orvane;
using fuzz::require;

namespace {

constexpr const char* kKeys[] = {"XDG_DESKTOP_DIR",   "XDG_DOCUMENTS_DIR",   "XDG_DOWNLOAD_DIR",  "XDG_MUSIC_DIR",
                                 "XDG_PICTURES_DIR", "XDG_PUBLICSHARE_DIR", "XDG_TEMPLATES_DIR", "XDG_VIDEOS_DIR"};

// A double-quoted shell word, as the file holds it.
std::string quoted(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz::temporaryFolder() + "/user-dirs.dirs";
  fuzz::writeFile(file, fuzz::bytesOf(data, size));
  const std::string text = userDirsFileText(file);
  ::unlink(file.c_str());  // this run's own file
  require(text == (size <= kUserDirsLimit ? fuzz::bytesOf(data, size) : std::string_view()),
          "the file is read whole within the limit, and as absent beyond it");
  const std::string home = "/home/ann";
  const std::vector<std::string> folders = userFolders(text, home);
  require(folders.size() == std::size(kKeys), "there are always eight user folders");
  std::string written = "# This file is written by xdg-user-dirs-update\n";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    require(folders[i].starts_with('/'), "a user folder is absolute");
    require(folders[i] == home || standardized(folders[i]) == folders[i], "a user folder is standardized");
    written += std::string(kKeys[i]) + "=" + quoted(folders[i]) + "\n";
  }
  require(userFolders(written, home) == folders, "the user folders written again read back the same");
  return 0;
}
