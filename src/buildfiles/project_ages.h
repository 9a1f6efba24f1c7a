#pragma once

// When each finding's project was last worked on, kept during the scan's own walk: the newest
// modification time among the entries of the finding's parent folder and everything below
// it, leaving out recognised build and dependency folders and version-control folders. A
// project the walk did not see whole (a limit, an unreadable folder, a package's contents)
// has no age: unknown, never guessed.
//
// Calling rules: the walk is depth-first and pre-order. Before each entry, `reach` its level;
// then `count` the entry's time unless it is left out; `open` a folder it goes into; `cut`
// what it cannot see; `awaitProject` a finding whose project is the folder just reached.
// `finish` once the walk went through to the end; a walk cut short leaves the ages unknown.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace orvane {

class ProjectAges {
 public:
  // `ages` receives each known age by the finding's path; `root` is the walk's start, at level 0.
  ProjectAges(std::map<std::string, WallTime>& ages, std::string root);

  void reach(int level);                        // folders at this level or deeper are finished
  void count(WallTime modified);                // an entry of the current folder
  void open(std::string path, int level);       // the entry just reached is a folder gone into
  void cut();                                   // part of the current folder was not seen
  void awaitProject(std::string finding);       // the current folder is this finding's project
  void finish();

 private:
  struct Folder {
    std::string path;
    int level = 0;
    std::optional<WallTime> newest;
    bool cut = false;
    std::vector<std::string> projectOf;  // findings whose project this folder is
  };
  void close();

  std::map<std::string, WallTime>& ages_;
  std::vector<Folder> open_;
};

// Whether a project last changed at `modified` has not changed for `days` days before `now`;
// an unknown age never qualifies.
bool projectUnchangedFor(std::optional<WallTime> modified, int days, WallTime now);

// Version-control folders, whose times say nothing of work on the project (a fetch changes them).
bool isVersionControlFolder(std::string_view name);

}  // namespace orvane
