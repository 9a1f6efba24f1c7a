/*
 * Carries the facts that decide whether a location is protected down a folder tree, one name at a
 * time. A trail made from whole paths replays their names from the root through childLine, while a
 * trail made from its folder applies childLine once to each path form, so both routes share one
 * step. The standardized and resolved forms are followed apart and meet only in the final answer,
 * where a mount point below the grant root comes before the protection rules. The snapshot of
 * granted roots is taken once and handed on to descendants.
 */
#include "safety/protection_trail.h"

#include <algorithm>

#include "core/file_system.h"
#include "safety/mount_boundary.h"

namespace orvane {
namespace {

using Line = ProtectionTrail::Line;

Line rootLine(const ProtectionTables& tables, std::string_view trash) {
  Line line;
  line.mainFolder = tables.mainFolders.contains("/");
  line.towardMainFolder = true;
  if (auto store = tables.sensitiveSubtrees.findExact("/")) line.store = std::string(*store);
  line.towardStore = tables.sensitiveSubtrees.leadsToOne("/");
  line.towardTrash = isInside(trash, "/");
  line.isTrash = trash == "/";
  line.isRoot = true;
  return line;
}

// `path` is a direct entry of the location `folder` describes, named `name`.
Line childLine(const Line& folder, std::string_view path, std::string_view name, const ProtectionTables& tables,
               std::string_view trash) {
  Line line;
  // Components are judged in order, so the folder's finding stands; next comes the trash
  // folder's own name once the path is inside it, then the new name.
  if (folder.component) line.component = folder.component;
  else if (folder.isTrash && trash != "/") line.component = std::string(lastComponent(trash));
  else if (tables.sensitiveFolderNames.contains(name) || isTopDirectoryTrashName(name)) line.component = std::string(name);

  // A store at the root itself protects the root only: the subtree lookup starts below it.
  if (folder.store && !folder.isRoot) line.store = folder.store;
  else if (folder.towardStore)
    if (auto store = tables.sensitiveSubtrees.findExact(path)) line.store = std::string(*store);
  // A toward flag once false stays false further down, so below a folder that leads to no listed
  // store the table is not searched again.
  line.towardStore = folder.towardStore && tables.sensitiveSubtrees.leadsToOne(path);

  line.mainFolder = folder.towardMainFolder && tables.mainFolders.contains(path);
  line.towardMainFolder = folder.towardMainFolder && tables.mainFolderLines.contains(path);
  line.towardTrash = folder.towardTrash && isInside(trash, path);
  // With towardTrash set, the path is the trash folder or one of its ancestors, so equal lengths
  // already mean equal paths.
  line.isTrash = line.towardTrash && trash.size() == path.size();
  return line;
}

Line lineOf(std::string_view path, const ProtectionTables& tables, std::string_view trash) {
  Line line = rootLine(tables, trash);
  std::string prefix;
  forEachPathName(path, [&](std::string_view name) {
    // For "/a/b" the prefix is "/a", then "/a/b", the same paths a walk would pass down; returning
    // true moves on to the next name.
    prefix.append("/").append(name);
    line = childLine(line, prefix, name, tables, trash);
    return true;
  });
  return line;
}

// The view points into the given optional, which must outlive it.
std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

// A fact the walk already has spares a file system query; an answer other than true counts as no
// mount.
bool isMount(VolumeFact fact, std::string_view folder) {
  if (fact == VolumeFact::yes || fact == VolumeFact::no) return fact == VolumeFact::yes;
  return isVolume(std::string(folder)) == true;
}

}  // namespace

ProtectionTrail ProtectionTrail::of(const PathForms& forms, const ProtectionTables& tables) {
  ProtectionTrail trail(tables);
  trail.standard_ = lineOf(forms.standardized, tables, tables.trashStandardized);
  trail.resolved_ = lineOf(forms.resolved, tables, tables.trashResolved);
  trail.grants_ = GrantedPaths::shared().snapshot();

  const std::string root = GrantedPaths::shared().rootHolding(forms.resolved);
  // Without a root holding the location there is no boundary to cross, so the mount fields stay
  // unset.
  if (root.empty()) return trail;
  trail.grantRootLength_ = root.size();
  const std::string& item = forms.resolved;
  // Tests the folders strictly between root and location, outermost first. With root "/a" and item
  // "/a/b/c" the search starts at index 3, finds the slash at 4 and tests "/a/b"; the item itself
  // is not tested.
  for (std::size_t end = item.find('/', root.size() == 1 ? 1 : root.size() + 1); end != std::string::npos;
       end = item.find('/', end + 1)) {
    std::string folder = item.substr(0, end);
    if (isVolume(folder) == true) {
      trail.mountedAt_ = std::move(folder);
      break;
    }
  }
  return trail;
}

ProtectionTrail ProtectionTrail::child(const PathForms& forms, std::string_view name, VolumeFact folderVolume) const {
  ProtectionTrail trail(*tables_);
  trail.standard_ = childLine(standard_, forms.standardized, name, *tables_, tables_->trashStandardized);
  trail.resolved_ = childLine(resolved_, forms.resolved, name, *tables_, tables_->trashResolved);
  trail.grants_ = grants_;

  const std::string& item = forms.resolved;
  const bool isGrantRoot = grants_ && std::any_of(grants_->begin(), grants_->end(), [&](const std::string& root) {
                             return root.size() == item.size() && root == item;
                           });
  // A granted root met on the way down starts afresh: its own length replaces the inherited one,
  // and a mount point found above it is dropped.
  trail.grantRootLength_ = isGrantRoot ? std::optional(item.size()) : grantRootLength_;
  if (isGrantRoot || !grantRootLength_) return trail;
  if (mountedAt_) {
    trail.mountedAt_ = mountedAt_;
    return trail;
  }
  const std::string_view folder = parentPath(item);
  // The folder is tested, not the entry, so a mount point itself is unmarked while its contents
  // are marked. With root "/a", entry "/a/m/f" has folder "/a/m", and 4 > 2 allows the test.
  if (folder.size() > *grantRootLength_ && isMount(folderVolume, folder)) trail.mountedAt_ = std::string(folder);
  return trail;
}

std::optional<std::string> ProtectionTrail::reason(const PathForms& forms, VolumeFact volume, bool packageData) const {
  if (mountedAt_) return sentences::mountedInsideGrant(*mountedAt_);
  ComponentFacts facts;
  facts.mainFolder = standard_.mainFolder || resolved_.mainFolder;
  // Both arms are members, so no temporary is made and the views stay valid during
  // protectionReason; the standardized finding wins over the resolved one.
  facts.sensitiveComponent = viewOf(standard_.component ? standard_.component : resolved_.component);
  facts.store = viewOf(standard_.store ? standard_.store : resolved_.store);
  facts.packageData = packageData;
  return protectionReason(forms, *tables_, volume, facts);
}

}  // namespace orvane
