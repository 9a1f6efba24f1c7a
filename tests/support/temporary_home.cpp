/*
 * Points HOME and the XDG folders at a fresh root and takes the whole root away when the object
 * goes. Both constructors end in the one that takes a path, so a leftover there is cleared before
 * the folders are made.
 */
#include "support/temporary_home.h"

#include <stdlib.h>

#include <string>
#include <utility>

namespace orvane::test {
namespace {

std::filesystem::path makeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test.XXXXXX").string();
  // mkdtemp writes the random name over the X's in `pattern` itself.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// Test scaffolding only: a temporary root this program made, or a leftover of its own.
void removeTree(const std::filesystem::path& root) {
  std::error_code ignored;
  // A folder gets its owner's rights back before the iterator steps into it, so one a test had
  // locked can be emptied too.
  for (auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  std::filesystem::remove_all(root, ignored);
}

void useFolder(const char* variable, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  ::setenv(variable, folder.c_str(), 1);
}

}  // namespace

TemporaryHome::TemporaryHome() : TemporaryHome(makeTemporaryRoot()) {}

TemporaryHome::TemporaryHome(std::filesystem::path root) : root_(std::move(root)) {
  if (std::filesystem::exists(root_) && !std::filesystem::is_empty(root_)) removeTree(root_);
  const auto home = root_ / "home";
  useFolder("HOME", home);
  useFolder("XDG_DATA_HOME", home / ".local/share");
  useFolder("XDG_CONFIG_HOME", home / ".config");
  useFolder("XDG_CACHE_HOME", home / ".cache");
  ::setenv("ORVANE_TEST_ROOT", root_.c_str(), 1);
}

TemporaryHome::~TemporaryHome() { removeTree(root_); }

}  // namespace orvane::test
