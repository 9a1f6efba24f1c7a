/*
 * Normalizes paths and answers questions about them as plain byte strings. Standardizing works on
 * text alone, while resolving starts from the standardized form and asks the disk about one name
 * after another. The containment tests and the splitting helpers only compare or cut the text they
 * are given, so callers normalize both sides first when spellings may differ.
 */
#include "core/paths.h"

#include <unistd.h>

#include <climits>
#include <deque>

#include "core/file_system.h"

namespace orvane {
namespace {

constexpr int kMaxLinksFollowed = 40;  // the kernel's own limit for one lookup

std::string currentFolder() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(std::char_traits<char>::length(buffer.data()));
  return buffer;
}

// The path must hold a "/". "/a/b" becomes "/a", and both "/a" and "/" end as "/", so ".." never
// climbs above the root.
void popLast(std::string& path) {
  std::size_t slash = path.rfind('/');
  path.resize(slash == 0 ? 1 : slash);
}

void pushName(std::string& path, std::string_view name) {
  if (path.back() != '/') path += '/';
  path += name;
}

}  // namespace

// ".." removes the name before it even when that name is a link: "/a/link/.." is "/a", wherever
// the link points.
std::string standardized(std::string_view path) {
  std::string out = "/";
  auto apply = [&out](std::string_view name) {
    if (name == "..") popLast(out);
    else if (name != ".") pushName(out, name);
    return true;
  };
  if (path.empty() || path.front() != '/') forEachPathName(currentFolder(), apply);
  forEachPathName(path, apply);
  return out;
}

std::string resolved(std::string_view path) {
  // Names still to walk, in order. `out` holds the part already resolved and never ends in a link
  // that was followed.
  std::deque<std::string> pending;
  auto queue = [&pending](std::string_view name) {
    pending.emplace_back(name);
    return true;
  };
  forEachPathName(standardized(path), queue);

  std::string out = "/";
  // Once a name cannot be followed, it and everything after it are kept as written.
  auto keepRest = [&out, &pending](std::string_view name) {
    // This name has already left the queue, so it goes back before the rest.
    pushName(out, name);
    for (const auto& rest : pending) pushName(out, rest);
    // The rest may hold "." or ".." from a link's target, so the text is standardized again.
    return standardized(out);
  };

  int linksFollowed = 0;
  while (!pending.empty()) {
    std::string name = std::move(pending.front());
    pending.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      popLast(out);
      continue;
    }
    std::string candidate = out;
    pushName(candidate, name);
    auto info = statPath(candidate);
    if (!info) return keepRest(name);
    if (info->type() != EntryType::symlink) {
      out = std::move(candidate);
      continue;
    }
    // The count covers the whole path, not one component: 40 links are followed and the next one
    // is kept as written, which ends a loop.
    if (linksFollowed == kMaxLinksFollowed) return keepRest(name);
    auto link = linkDestination(candidate);
    if (!link || link->empty()) return keepRest(name);
    const std::string& target = link.value();
    ++linksFollowed;
    std::deque<std::string> expanded;
    forEachPathName(target, [&expanded](std::string_view part) {
      expanded.emplace_back(part);
      return true;
    });
    // The target's names go ahead of the rest. For "/a/l/x" with l pointing to "../b", `out` is
    // "/a" and the queue becomes "..", "b", "x", giving "/b/x".
    pending.insert(pending.begin(), expanded.begin(), expanded.end());
    // A relative target continues from the folder holding the link, which is what `out` still is;
    // an absolute one restarts at the root.
    if (target.front() == '/') out.assign(1, '/');
  }
  return out;
}

std::string pathText(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

PathForms pathForms(std::string_view path) {
  PathForms forms{standardized(path), {}};
  forms.resolved = resolved(forms.standardized);
  return forms;
}

bool isInside(std::string_view path, std::string_view folder) {
  if (folder == "/") return !path.empty() && path.front() == '/';
  return path == folder || isStrictlyInside(path, folder);
}

bool isStrictlyInside(std::string_view path, std::string_view folder) {
  if (folder == "/") return path.size() > 1 && path.front() == '/';
  // The "/" after the prefix keeps "/a/bc" from counting as inside "/a/b". The root is handled
  // apart because it already ends in that "/".
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

std::optional<std::string_view> pathBelow(std::string_view path, std::string_view folder) {
  if (!isInside(path, folder)) return std::nullopt;
  if (path == folder) return std::string_view();
  // Below the root the whole path is the rest, so "/etc" keeps its "/", just as "/b" does for
  // "/a/b" below "/a".
  return folder == "/" ? path : path.substr(folder.size());
}

std::string_view lastComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return path;
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view parentPath(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string appendComponent(std::string_view folder, std::string_view name) {
  std::string out;
  assignComponent(out, folder, name);
  return out;
}

void assignComponent(std::string& out, std::string_view folder, std::string_view name) {
  // An empty folder also gets a separator, so the result is then "/" and the name.
  const bool separator = folder.empty() || folder.back() != '/';
  out.reserve(folder.size() + (separator ? 1 : 0) + name.size());
  out.assign(folder);
  if (separator) out += '/';
  out += name;
}

std::vector<std::string_view> pathComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  if (!path.empty() && path.front() == '/') parts.push_back(path.substr(0, 1));
  forEachPathName(path, [&parts](std::string_view name) {
    parts.push_back(name);
    return true;
  });
  return parts;
}

std::string_view pathExtension(std::string_view name) {
  std::size_t dot = name.rfind('.');
  // ".profile" has no extension, "a.tar.gz" gives "gz", and a name ending in a dot gives an empty
  // one.
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

}  // namespace orvane
