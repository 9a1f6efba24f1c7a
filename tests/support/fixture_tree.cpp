/*
 * Builds a real folder on disk for one test, fills it on request and removes it in the destructor.
 * The methods that make entries join a relative path to the root, create the folders above it and
 * return the full path. A step that fails throws, so a test stops there instead of running on a
 * half-made tree.
 */
#include "support/fixture_tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/locations.h"
#include "core/paths.h"

namespace orvane::test {
namespace {

void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("fixture: cannot " + what);
}

}  // namespace

namespace {
WallTime wallTime(const timespec& time) {
  // Both parts are added before the cast, so 5 s and 250,000,000 ns become 5.25 s; anything finer
  // than WallTime's unit is cut off.
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::seconds(time.tv_sec) +
                                                                  std::chrono::nanoseconds(time.tv_nsec)));
}
struct stat metadata(const std::string& path) {
  struct stat info{};
  check(::lstat(path.c_str(), &info) == 0, "read " + path);
  return info;
}
}  // namespace

WallTime modificationTime(const std::string& path) { return wallTime(metadata(path).st_mtim); }
// This time also moves when a file gains a hard link or new permissions, while its modification
// time stays.
WallTime changeTime(const std::string& path) { return wallTime(metadata(path).st_ctim); }

std::string testRoot() {
  const char* root = std::getenv("ORVANE_TEST_ROOT");
  return root ? root : "/tmp";
}

FixtureTree::FixtureTree(std::string_view name, std::string parent, Naming naming) {
  if (parent.empty()) parent = appendComponent(homeFolder(), "fixtures");
  std::filesystem::create_directories(parent);
  if (naming == Naming::exact) {
    root_ = appendComponent(parent, name);
    check(::mkdir(root_.c_str(), 0700) == 0, "make " + root_);
    return;
  }
  std::string pattern = appendComponent(parent, std::string(name) + ".XXXXXX");
  // mkdtemp writes the random characters over the X's in place, so it needs a writable buffer, and
  // pattern then holds the real name.
  check(::mkdtemp(pattern.data()) != nullptr, "make " + pattern);
  root_ = pattern;
}

FixtureTree::~FixtureTree() {
  // Test scaffolding only: the folder this fixture made.
  std::error_code ignored;
  // Gives the owner access back before the walk steps into a folder, so one that a test had closed
  // can be emptied. Links are skipped because the permission change would follow them to a target
  // that may lie outside the tree.
  for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
    if (!entry.is_symlink(ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::string FixtureTree::path(std::string_view relative) const {
  return relative.empty() ? root_ : appendComponent(root_, relative);
}

void FixtureTree::makeParent(std::string_view relative) {
  std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
}

std::string FixtureTree::file(std::string_view relative, std::string_view content) {
  makeParent(relative);
  std::string target = path(relative);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << content;
  check(out.good(), "write " + target);
  return target;
}

std::string FixtureTree::folder(std::string_view relative) {
  std::string target = path(relative);
  std::filesystem::create_directories(target);
  return target;
}

std::string FixtureTree::link(std::string_view relative, std::string_view target) {
  makeParent(relative);
  std::string at = path(relative);
  // The target is stored as given, not joined to the root, so it can be relative to the link's
  // folder or name nothing.
  check(::symlink(std::string(target).c_str(), at.c_str()) == 0, "link " + at);
  return at;
}

std::string FixtureTree::fifo(std::string_view relative) {
  makeParent(relative);
  std::string at = path(relative);
  check(::mkfifo(at.c_str(), 0600) == 0, "make pipe " + at);
  return at;
}

std::string FixtureTree::hardLink(std::string_view relative, std::string_view existingRelative) {
  makeParent(relative);
  std::string at = path(relative);
  check(::link(path(existingRelative).c_str(), at.c_str()) == 0, "hard-link " + at);
  return at;
}

void FixtureTree::appendTo(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << content;
  check(out.good(), "append to " + path);
}

}  // namespace orvane::test
