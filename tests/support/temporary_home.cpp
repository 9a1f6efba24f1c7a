#include "support/temporary_home.h"

#include <stdlib.h>

#include <string>

namespace orvane::test {
namespace {

std::filesystem::path makeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void useFolder(const char* variable, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  ::setenv(variable, folder.c_str(), 1);
}

}  // namespace

TemporaryHome::TemporaryHome() : root_(makeTemporaryRoot()) {
  const auto home = root_ / "home";
  useFolder("HOME", home);
  useFolder("XDG_DATA_HOME", home / ".local/share");
  useFolder("XDG_CONFIG_HOME", home / ".config");
  useFolder("XDG_CACHE_HOME", home / ".cache");
  ::setenv("ORVANE_TEST_ROOT", root_.c_str(), 1);
}

TemporaryHome::~TemporaryHome() {
  // Test scaffolding only: the temporary root this program made.
  std::error_code ignored;
  for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace orvane::test
