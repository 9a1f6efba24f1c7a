#pragma once

// What review tests share: a fixture tree that is granted, and a clock an hour ahead so
// that freshly made files pass the recent-change rule.

#include <chrono>

#include "core/clock.h"
#include "core/granted_paths.h"
#include "support/fixture_tree.h"

namespace orvane::test {

class GrantedTree {
 public:
  explicit GrantedTree(std::string_view name = "review") : tree(name) {
    GrantedPaths::shared().replace({tree.root()});
  }
  ~GrantedTree() { GrantedPaths::shared().replace({}); }

  FixtureTree tree;
  SettableClock clock{std::chrono::system_clock::now() + std::chrono::hours(1)};
};

}  // namespace orvane::test
