#pragma once

// The protection rules for every entry of a walk at a cost that does not grow with depth:
// an entry's state is its folder's state plus its own name, with both forms of the path
// carried down. The answers are exactly those of mountBoundaryReason and protectionReason
// on the entry's full forms.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/granted_paths.h"
#include "core/paths.h"
#include "safety/protection.h"
#include "safety/protection_tables.h"

namespace orvane {

class ProtectionTrail {
 public:
  // The state of any location from its whole forms: for a walk's first entry, and for a link,
  // whose resolved form leads elsewhere.
  static ProtectionTrail of(const PathForms& forms, const ProtectionTables& tables = protectionTables());

  // The state of this folder's direct entry `name`, whose resolved form is this folder's
  // resolved form plus the name (the entry is not a link). `folderVolume` is this folder's
  // own volume fact, as its walk read it.
  ProtectionTrail child(const PathForms& forms, std::string_view name, VolumeFact folderVolume) const;

  // Why the location must not be moved: beyond its grant's mount boundary, then the
  // protection rules; nothing when it may. `packageData`: the location is package data in a
  // Python environment.
  std::optional<std::string> reason(const PathForms& forms, VolumeFact volume, bool packageData = false) const;

  // The component facts of one form of the location.
  struct Line {
    std::optional<std::string> component;  // the first component marking a protected subtree
    std::optional<std::string> store;      // the credential store holding it
    bool mainFolder = false;
    bool towardMainFolder = false;  // it is a main folder or holds one
    bool towardStore = false;       // it is a listed store or holds one
    bool towardTrash = false;       // it is the trash folder or holds it
    bool isTrash = false;
    bool isRoot = false;
  };

 private:
  explicit ProtectionTrail(const ProtectionTables& tables) : tables_(&tables) {}

  const ProtectionTables* tables_;
  Line standard_, resolved_;
  // The grant roots the walk started with; the length of the deepest one holding the
  // resolved form (none when no root holds it); the first mount point strictly between that
  // root and the location.
  GrantedPaths::List grants_;
  std::optional<std::size_t> grantRootLength_;
  std::optional<std::string> mountedAt_;
};

}  // namespace orvane
