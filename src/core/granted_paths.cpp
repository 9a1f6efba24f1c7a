/*
 * Keeps a list of resolved root paths and tells whether a location lies inside one of them.
 * replace publishes a new immutable list and raises a counter; checks work on a shared snapshot,
 * so they hold the lock only while copying a pointer. Reader keeps its snapshot between calls and
 * fetches another only when the counter has moved.
 */
#include "core/granted_paths.h"

#include "core/paths.h"

namespace orvane {

GrantedPaths& GrantedPaths::shared() {
  static GrantedPaths instance;
  return instance;
}

void GrantedPaths::replace(const std::vector<std::string>& roots) {
  std::vector<std::string> texts;
  texts.reserve(roots.size());
  for (const auto& root : roots) texts.push_back(resolved(root));
  List list = std::make_shared<const std::vector<std::string>>(std::move(texts));
  std::lock_guard guard(lock_);
  // After the swap `list` holds the old roots. It is declared before the guard and so destroyed
  // after it, which frees them outside the lock.
  paths_.swap(list);
  replacements_.fetch_add(1, std::memory_order_release);
}

bool GrantedPaths::contains(std::string_view location) const { return containsResolved(resolved(location)); }

namespace {
bool anyHolds(const std::vector<std::string>& roots, std::string_view resolvedPath) {
  for (const auto& root : roots)
    if (isInside(resolvedPath, root)) return true;
  return false;
}
}  // namespace

bool GrantedPaths::containsResolved(std::string_view resolvedPath) const { return anyHolds(*snapshot(), resolvedPath); }

bool GrantedPaths::Reader::containsResolved(std::string_view resolvedPath) {
  // The count is read before the list, so a replacement between the two is seen next time.
  if (const auto now = grants_.replacements_.load(std::memory_order_acquire); now != seen_) {
    roots_ = grants_.snapshot();
    seen_ = now;
  }
  return anyHolds(*roots_, resolvedPath);
}

std::vector<std::string> GrantedPaths::paths() const { return *snapshot(); }

std::string GrantedPaths::rootHolding(std::string_view resolvedPath) const {
  const List roots = snapshot();
  std::string deepest;
  for (const auto& root : *roots)
    if (isInside(resolvedPath, root) && (deepest.empty() || root.size() > deepest.size())) deepest = root;
  return deepest;
}

GrantedPaths::List GrantedPaths::snapshot() const {
  std::lock_guard guard(lock_);
  return paths_;
}

}  // namespace orvane
