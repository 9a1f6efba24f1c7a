#include "bench_tree.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace orvane::bench {

std::string useTemporaryHome() {
  std::string base = (std::filesystem::temp_directory_path() / "orvane-bench.XXXXXX").string();
  if (::mkdtemp(base.data()) == nullptr) throw std::runtime_error("mkdtemp");
  std::string home = base + "/home";
  std::filesystem::create_directories(home + "/.local/share");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  return home;
}

void makeFlatTree(const std::string& root, int entries) {
  std::filesystem::create_directories(root);
  int made = 1;
  for (int folder = 0; made < entries; ++folder) {
    std::string dir = root + "/d" + std::to_string(folder);
    ::mkdir(dir.c_str(), 0755);
    ++made;
    for (int file = 0; file < 200 && made < entries; ++file, ++made) {
      int fd = ::open((dir + "/f" + std::to_string(file)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0) throw std::runtime_error("open");
      if (file % 7 == 0 && ::write(fd, "some bytes", 10) != 10) throw std::runtime_error("write");
      ::close(fd);
    }
  }
}

void removeTree(const std::string& root) {
  // The benchmark's own generated tree.
  std::filesystem::remove_all(root);
}

}  // namespace orvane::bench
