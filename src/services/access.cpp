#include "services/access.h"

#include <algorithm>

#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "platform/bookmarks.h"

namespace orvane {

Access::Access(SettingsStore& settings, FolderPicker& picker, QObject* parent)
    : QObject(parent), settings_(settings), picker_(picker) {}

std::map<std::string, std::string> Access::stored() const {
  return settings_.readDataMap(kKey).value_or(std::map<std::string, std::string>{});
}

void Access::load() {
  auto current = settings_.readDataMap(kKey);
  // A stored value that is not a dictionary of bookmarks gives no grants, and is left as it is.
  if (!current) {
    setRoots({});
    return;
  }
  std::map<std::string, std::string> working = *current;
  std::vector<std::string> restored;
  for (const auto& [path, data] : *current) {
    auto bookmark = resolveBookmark(data);
    if (!bookmark) continue;  // kept as stored, tried again at the next load
    working.erase(path);
    std::string renewed = data;
    if (bookmark->stale) renewed = createBookmark(bookmark->path).value_or(data);
    working[standardized(bookmark->path)] = renewed;
    restored.push_back(bookmark->path);
  }
  // Reloaded on every mount: an unchanged store is not rewritten and unchanged roots are not
  // announced, or each mount would measure and scan everything again.
  if (working != *current) settings_.writeDataMap(kKey, working);
  setRoots(std::move(restored));
}

void Access::setRoots(std::vector<std::string> roots) {
  std::sort(roots.begin(), roots.end());
  const bool changed = roots != roots_;
  roots_ = std::move(roots);
  GrantedPaths::shared().replace(roots_);
  if (changed) emit rootsChanged();
}

bool Access::add(const std::string& folder) {
  const std::string path = standardized(folder);
  if (GrantedPaths::shared().contains(path)) return true;
  auto data = createBookmark(path);
  if (!data) return false;
  auto bookmark = resolveBookmark(*data);
  if (!bookmark) return false;
  auto dictionary = stored();
  dictionary[path] = *data;
  settings_.writeDataMap(kKey, dictionary);
  auto roots = roots_;
  roots.push_back(bookmark->path);
  setRoots(std::move(roots));
  return true;
}

void Access::remove(const std::string& folder) {
  const std::string path = standardized(folder);
  auto dictionary = stored();
  dictionary.erase(path);
  settings_.writeDataMap(kKey, dictionary);
  std::vector<std::string> roots;
  for (const auto& root : roots_)
    if (root != path) roots.push_back(root);
  setRoots(std::move(roots));
}

std::optional<std::string> Access::choose(const std::string& startingAt, const std::string& message) {
  auto chosen = picker_.chooseFolder(startingAt, message, kPrompt);
  if (!chosen || !add(*chosen)) return std::nullopt;
  return chosen;
}

std::string Access::homeRequestMessage() {
  return "Orvane needs access to your home folder (" + std::string(lastComponent(homeFolder())) +
         ") to measure media previews, thumbnails and developer caches. Click \u201CAllow Access\u201D. Nothing is "
         "changed without asking you.";
}

void Access::requestHome() { choose(homeFolder(), homeRequestMessage()); }

}  // namespace orvane
