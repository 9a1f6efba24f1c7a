/*
 * Turns a folder listing into a set for quick membership tests, moving each name rather than
 * copying it.
 */
#include "core/child_names.h"

#include "core/file_system.h"

namespace orvane {

NameSet childNames(const std::string& folder) {
  auto names = listNames(folder);
  if (!names) return {};
  auto& list = names.value();
  return NameSet(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}

}  // namespace orvane
