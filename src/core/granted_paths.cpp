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
  paths_.swap(list);
}

bool GrantedPaths::contains(std::string_view location) const { return containsResolved(resolved(location)); }

bool GrantedPaths::containsResolved(std::string_view resolvedPath) const {
  const List roots = snapshot();
  for (const auto& root : *roots) {
    if (isInside(resolvedPath, root)) return true;
  }
  return false;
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
