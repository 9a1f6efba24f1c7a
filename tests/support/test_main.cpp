// Every test program runs under a temporary HOME and XDG folders made here, before any
// code reads them, and removed afterwards. The real ones are never touched.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

std::string makeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void useFolder(const char* variable, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  ::setenv(variable, folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = makeTemporaryRoot();
  const auto home = root / "home";
  useFolder("HOME", home);
  useFolder("XDG_DATA_HOME", home / ".local/share");
  useFolder("XDG_CONFIG_HOME", home / ".config");
  useFolder("XDG_CACHE_HOME", home / ".cache");
  ::setenv("ORVANE_TEST_ROOT", root.c_str(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();

  // Test scaffolding only: the temporary root this program made.
  std::error_code ignored;
  for (auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  std::filesystem::remove_all(root, ignored);
  return status;
}
