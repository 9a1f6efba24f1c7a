/*
 * Builds throwaway directory trees of predictable shape and size for timing runs, and supplies the
 * timer and shell helper used with them. The temporary home has to be set first, since callers
 * place their trees below the path it returns. Tree contents depend only on the arguments, so
 * equal arguments give equal names and file sizes. Most failed system calls surface as
 * std::runtime_error.
 */
#include "bench_tree.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace orvane::bench {

double bestOf(int runs, const std::function<void()>& work) {
  // Larger than any real timing, so the first run replaces it; with zero runs it is returned
  // unchanged.
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

std::string useTemporaryHome() {
  std::string base = (std::filesystem::temp_directory_path() / "orvane-bench.XXXXXX").string();
  // mkdtemp overwrites the X's in place, so base holds the real folder name afterwards. The home
  // sits one level below it, which is why removing home + "/.." clears everything.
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
  // Starts at 1 for the root, and each folder counts as well: 1,000 entries give d0 to d3 full (1
  // + 4 * 201 = 805), then d4 with 194 files.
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

namespace {

void touch(const std::string& path, std::size_t bytes) {
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("open " + path);
  std::string content(bytes, 'x');
  if (bytes && ::write(fd, content.data(), bytes) != static_cast<ssize_t>(bytes)) throw std::runtime_error("write");
  ::close(fd);
}

// Fills `folder` with `count` entries in subfolders of 100 files.
int fill(const std::string& folder, int count, int& serial) {
  int made = 0;
  for (int sub = 0; made < count; ++sub) {
    std::string dir = folder + "/s" + std::to_string(sub);
    std::filesystem::create_directories(dir);
    ++made;
    for (int f = 0; f < 100 && made < count; ++f, ++made, ++serial) {
      std::string file = dir + "/f" + std::to_string(f);
      // The serial runs on across calls, so sizes cycle from 0 to 3,600 bytes over the whole tree
      // instead of restarting in each folder.
      touch(file, static_cast<std::size_t>(serial % 13) * 300);
      // The current file is not yet counted in made, so the + 1 reserves its place and a link
      // never pushes the total past count.
      if (serial % 500 == 0 && made + 1 < count) {
        ::link(file.c_str(), (file + ".hard").c_str());
        ++made;
      }
      if (serial % 1000 == 0 && made + 1 < count) {
        ::symlink("..", (file + ".link").c_str());
        ++made;
      }
    }
  }
  return made;
}

}  // namespace

void makeWideTree(const std::string& root, int children, int entries) {
  int serial = 1;
  for (int c = 0; c < children; ++c) {
    std::string child = root + "/child" + std::to_string(c);
    std::filesystem::create_directories(child);
    // The child folder takes one entry of its share: 237,700 over 40 children is 5,942 each, so
    // 5,941 go inside.
    fill(child, entries / children - 1, serial);
  }
}

void makeProjectsTree(const std::string& root, int projects, int entriesPerProject) {
  int serial = 1;
  const struct {
    const char* folder;
    int share;  // per mille of the project's entries
  } parts[] = {{"node_modules", 700}, {".git", 100}, {"build", 40}, {"dist", 30}, {".gradle", 30},
               {"Pods", 30}, {".build", 20}, {"src", 50}};
  for (int p = 0; p < projects; ++p) {
    std::string project = root + "/project" + std::to_string(p);
    std::filesystem::create_directories(project);
    touch(project + "/package.json", 100);
    touch(project + "/build.gradle", 100);
    touch(project + "/Podfile", 100);
    touch(project + "/Package.swift", 100);
    // The shares add up to 1,000; with 10,000 entries per project, node_modules gets 7,000 and
    // .build 200.
    for (const auto& part : parts) fill(project + "/" + part.folder, entriesPerProject * part.share / 1000, serial);
  }
}

void runQuietly(const std::string& commandLine) {
  // The line goes through the shell, so callers quote their paths; any non-zero status throws.
  if (std::system((commandLine + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error(commandLine);
}

void removeTree(const std::string& root) {
  // The benchmark's own generated tree.
  std::filesystem::remove_all(root);
}

}  // namespace orvane::bench
