/*
 * Turns the text of a user-dirs file into a fixed list of folder paths. Each line is trimmed,
 * split at its first equals sign, unquoted and expanded against the home; what fails a step is
 * skipped. Defaults then fill the keys that got no value, so a partly damaged file still yields a
 * full list.
 */
#include "safety/user_folders.h"

#include <array>
#include <map>
#include <optional>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

struct UserFolder {
  std::string_view key;
  std::string_view fallback;
};

constexpr std::array<UserFolder, 8> kUserFolders{{
    {"XDG_DESKTOP_DIR", "Desktop"},
    {"XDG_DOCUMENTS_DIR", "Documents"},
    {"XDG_DOWNLOAD_DIR", "Downloads"},
    {"XDG_MUSIC_DIR", "Music"},
    {"XDG_PICTURES_DIR", "Pictures"},
    {"XDG_PUBLICSHARE_DIR", "Public"},
    {"XDG_TEMPLATES_DIR", "Templates"},
    {"XDG_VIDEOS_DIR", "Videos"},
}};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A double-quoted shell word with backslash escapes; nothing when it is not one.
std::optional<std::string> unquoted(std::string_view text) {
  // The length check matters for a lone quote, which would pass as both the opening and the
  // closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  text = text.substr(1, text.size() - 2);
  std::string out;
  // A backslash makes the next character literal, so a\"b gives a"b, and one at the very end is
  // kept. A bare quote inside rejects the whole value.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    else if (text[i] == '"') return std::nullopt;
    out += text[i];
  }
  return out;
}

// "$HOME/x" below the home, or an absolute path; nothing for any other form.
std::optional<std::string> folderOf(const std::string& value, const std::string& home) {
  constexpr std::string_view homeVariable = "$HOME";
  // The variable must stand alone or be followed by a slash: "$HOMEx" matches neither test and,
  // being no absolute path, gives nothing.
  if (value == homeVariable) return home;
  if (value.starts_with(std::string(homeVariable) + "/"))
    return standardized(appendComponent(home, std::string_view(value).substr(homeVariable.size() + 1)));
  if (value.starts_with('/')) return standardized(value);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> userFolders(std::string_view userDirsText, const std::string& home) {
  std::map<std::string_view, std::string> written;
  std::size_t start = 0;
  while (start < userDirsText.size()) {
    std::size_t end = userDirsText.find('\n', start);
    // The last line may lack a newline; it then runs to the end of the text.
    if (end == std::string_view::npos) end = userDirsText.size();
    const std::string_view line = trimmed(userDirsText.substr(start, end - start));
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (line.starts_with('#') || equals == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, equals));
    auto value = unquoted(trimmed(line.substr(equals + 1)));
    if (!value) continue;
    // Unknown keys are ignored. A later valid line for the same key replaces the earlier one,
    // while a malformed one leaves it in place.
    for (const auto& folder : kUserFolders)
      if (folder.key == key)
        if (auto path = folderOf(*value, home)) written[folder.key] = *path;
  }
  std::vector<std::string> folders;
  // The result follows the table's order, not the file's.
  for (const auto& folder : kUserFolders) {
    auto found = written.find(folder.key);
    folders.push_back(found != written.end() ? found->second : appendComponent(home, folder.fallback));
  }
  return folders;
}

std::string userDirsFileText(const std::string& path) {
  auto text = readSmallFile(path, kUserDirsLimit, FinalLink::follow);
  return text ? text.value() : std::string();
}

}  // namespace orvane
