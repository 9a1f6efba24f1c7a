#pragma once

// A small tree of files made for one test inside the temporary home folder, removed after.

#include <string>
#include <string_view>

#include "core/records.h"

namespace orvane::test {

class FixtureTree {
 public:
  enum class Naming { unique, exact };
  // Creates a new empty folder below the temporary home (or below `parent` when given), named
  // `name` with a random suffix, or exactly `name` (which must not exist yet).
  explicit FixtureTree(std::string_view name = "tree", std::string parent = "", Naming naming = Naming::unique);
  ~FixtureTree();
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  const std::string& root() const { return root_; }
  // The absolute path of a relative path inside the tree ("" is the root).
  std::string path(std::string_view relative = "") const;

  // Each creates missing parent folders and returns the absolute path.
  std::string file(std::string_view relative, std::string_view content = "");
  std::string folder(std::string_view relative);
  std::string link(std::string_view relative, std::string_view target);
  std::string fifo(std::string_view relative);
  std::string hardLink(std::string_view relative, std::string_view existingRelative);
  // Appends to an existing file (its folder is left unchanged).
  static void appendTo(const std::string& path, std::string_view content);

 private:
  void makeParent(std::string_view relative);
  std::string root_;
};

// The modification and status-change times of an entry (not following a final link).
WallTime modificationTime(const std::string& path);
WallTime changeTime(const std::string& path);

// The temporary folder holding the test home; outside every grant and the home folder.
std::string testRoot();

}  // namespace orvane::test
