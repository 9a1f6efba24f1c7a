/*
 * Keeps a stack of the folders the walk is inside, with the root at the bottom. Times and cuts
 * land on the top folder; closing it records the ages awaited there, then folds both into its
 * parent, so a change deep down dates the projects above it.
 */
#include "buildfiles/project_ages.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace orvane {

bool isVersionControlFolder(std::string_view name) {
  constexpr std::array<std::string_view, 8> kNames{".git", ".hg", ".svn", ".bzr", "_darcs", ".jj", ".pijul", "CVS"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool projectUnchangedFor(std::optional<WallTime> modified, int days, WallTime now) {
  return modified && *modified < now - std::chrono::hours(24) * days;
}

ProjectAges::ProjectAges(std::map<std::string, WallTime>& ages, std::string root) : ages_(ages) {
  open_.push_back({std::move(root), 0, std::nullopt, false, {}});
}

// The root stays open whatever the level, so `count`, `cut` and `awaitProject` have a folder to
// write to until `finish`. With levels 0, 1 and 2 open, reaching level 1 closes two.
void ProjectAges::reach(int level) {
  while (open_.size() > 1 && open_.back().level >= level) close();
}

void ProjectAges::count(WallTime modified) {
  auto& newest = open_.back().newest;
  if (!newest || *newest < modified) newest = modified;
}

void ProjectAges::open(std::string path, int level) { open_.push_back({std::move(path), level, std::nullopt, false, {}}); }

void ProjectAges::cut() { open_.back().cut = true; }

void ProjectAges::awaitProject(std::string finding) { open_.back().projectOf.push_back(std::move(finding)); }

void ProjectAges::finish() {
  while (!open_.empty()) close();
}

void ProjectAges::close() {
  Folder done = std::move(open_.back());
  open_.pop_back();
  if (!done.cut && done.newest)
    for (std::string& finding : done.projectOf) ages_[std::move(finding)] = *done.newest;
  if (open_.empty()) return;
  Folder& parent = open_.back();
  // A cut spreads to every folder above, leaving their projects without an age too.
  parent.cut = parent.cut || done.cut;
  if (done.newest && (!parent.newest || *parent.newest < *done.newest)) parent.newest = done.newest;
}

}  // namespace orvane
