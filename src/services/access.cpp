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

std::vector<std::string> Access::storedFolders() const {
  std::vector<std::string> folders;
  for (const auto& entry : stored()) folders.push_back(entry.first);
  return folders;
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
    working[bookmark->path] = renewed;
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

GrantResult Access::add(const std::string& folder) {
  using enum GrantResult::Outcome;
  const std::string real = resolved(folder);
  // Only the stored grants count: a folder granted for one run of the command line is not stored.
  for (const auto& root : roots_)
    if (isInside(real, root)) return {alreadyCovered, root};
  auto data = createBookmark(real);
  if (!data) return {notAFolder, real};
  auto bookmark = resolveBookmark(*data);
  if (!bookmark) return {notAFolder, real};
  auto dictionary = stored();
  dictionary[bookmark->path] = *data;
  if (!settings_.writeDataMap(kKey, dictionary)) return {notSaved, bookmark->path};
  auto roots = roots_;
  roots.push_back(bookmark->path);
  setRoots(std::move(roots));
  return {granted, bookmark->path};
}

RemoveOutcome Access::remove(const std::string& folder) {
  const std::string standard = standardized(folder);
  const std::string real = resolved(folder);
  auto dictionary = stored();
  const std::size_t before = dictionary.size();
  std::erase_if(dictionary, [&](const auto& entry) {
    if (entry.first == standard || entry.first == real) return true;
    auto bookmark = resolveBookmark(entry.second);
    return bookmark && bookmark->path == real;
  });
  if (dictionary.size() == before) return RemoveOutcome::notStored;
  if (!settings_.writeDataMap(kKey, dictionary)) return RemoveOutcome::notSaved;
  std::vector<std::string> roots;
  for (const auto& root : roots_)
    if (root != real && root != standard) roots.push_back(root);
  setRoots(std::move(roots));
  return RemoveOutcome::removed;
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
