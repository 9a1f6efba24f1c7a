#pragma once

#include <cstddef>
#include <string>

#include "support/fixture_tree.h"

namespace orvane::test {

// A JavaScript project whose node_modules holds `bytes` bytes of real data; returns the
// node_modules path.
inline std::string javaScriptProject(FixtureTree& tree, const std::string& relative, std::size_t bytes) {
  tree.file(relative + "/package.json", "{}");
  tree.file(relative + "/node_modules/lib/index.js", std::string(bytes, 'x'));
  return tree.path(relative + "/node_modules");
}

}  // namespace orvane::test
