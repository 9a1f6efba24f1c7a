#include "buildfiles/scan_skips.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/locations.h"
#include "core/paths.h"
#include "safety/protection.h"

namespace orvane {
namespace {

// Skipped by name wherever they are; on Linux also application sandboxes and caches.
constexpr std::array<std::string_view, 18> kSkipNames{
    ".git", ".Trashes", ".Trash", ".Spotlight-V100", ".fseventsd", "System Volume Information", ".TemporaryItems",
    ".DocumentRevisions-V100", "Library", "Applications", ".ssh", ".gnupg", "private_keys", ".secrets",
    ".var", "snap", ".cache", ".vscode-server"};

// Skipped by the end of their path, with a "/" before it.
constexpr std::array<std::string_view, 4> kSkipPathEnds{"/.local/share/Trash", "/.vscode/extensions",
                                                        "/.local/share/gnome-shell/extensions", "/.config/coc"};

// Toolchain and package-manager homes, relative to the home folder; a last name ending in "*"
// stands for every name it begins.
constexpr std::array<std::string_view, 37> kToolHomes{
    ".rustup", ".cargo/registry", ".cargo/git", "go/pkg/mod", ".m2", ".npm", ".gradle/caches",
    ".gradle/wrapper", ".pyenv", ".nvm", ".sdkman", ".local/share/uv", ".local/lib/python*",
    ".local/share/pipx", ".local/pipx", ".rbenv", ".rvm", ".gem", ".local/share/gem", ".bun", ".deno",
    ".volta", ".asdf", ".local/share/mise", ".nuget/packages", ".dotnet", ".julia", ".ghcup", ".stack",
    ".cabal/packages", ".opam", ".conda", ".local/share/pnpm", ".yarn/berry", ".cpan", ".swiftpm",
    ".platformio"};

// The tool homes as whole paths below every form of the home folder.
struct ToolHomes {
  std::unordered_set<std::string> exact;
  std::vector<std::pair<std::string, std::string>> prefixed;  // folder, beginning of the name

  ToolHomes() {
    std::vector<std::string> homes{standardized(homeFolder()), homePath()};
    if (!databaseHomePath().empty()) homes.push_back(databaseHomePath());
    for (const std::string& home : homes)
      for (std::string_view relative : kToolHomes) {
        std::string path = appendComponent(home, relative);
        if (path.ends_with('*'))
          prefixed.emplace_back(std::string(parentPath(path)),
                                std::string(lastComponent(std::string_view(path).substr(0, path.size() - 1))));
        else exact.insert(std::move(path));
      }
  }

  bool contains(std::string_view path, std::string_view name) const {
    if (exact.contains(std::string(path))) return true;
    return std::any_of(prefixed.begin(), prefixed.end(), [&](const auto& rule) {
      return name.starts_with(rule.second) && parentPath(path) == rule.first;
    });
  }
};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool isSkippedByScan(std::string_view path, std::string_view name, bool isFolder) {
  if (isOneOf(name, kSkipNames) || name.starts_with("._") || isTopDirectoryTrashName(name)) return true;
  if (std::any_of(kSkipPathEnds.begin(), kSkipPathEnds.end(), [path](std::string_view end) { return path.ends_with(end); }))
    return true;
  static const ToolHomes toolHomes;
  return isFolder && toolHomes.contains(path, name);
}

}  // namespace orvane
