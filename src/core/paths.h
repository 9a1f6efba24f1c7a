#pragma once

// The three forms of a location every decision is made on. A path is a byte string: file
// names need not be valid UTF-8 and are never converted to text to be acted on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// "." and ".." components and duplicate separators removed, without touching the disk.
// A relative path is taken relative to the current folder, as a file location would be.
std::string standardized(std::string_view path);

// The standardized path with every symbolic link in it replaced by its target. When a
// component does not exist (or cannot be read, or links loop) the existing front is resolved
// and the rest kept as written.
std::string resolved(std::string_view path);

// The path with no trailing "/" (except the root itself).
std::string pathText(std::string_view path);

// Both normalised forms of one location, for callers that need them more than once.
struct PathForms {
  std::string standardized;
  std::string resolved;
};
PathForms pathForms(std::string_view path);

// True when `path` equals `folder` or lies below it (compared as exact bytes).
bool isInside(std::string_view path, std::string_view folder);
// True when `path` lies strictly below `folder`.
bool isStrictlyInside(std::string_view path, std::string_view folder);
// The rest of `path` below `folder`: empty for the folder itself, else from its "/" on;
// nothing when `path` is not inside `folder` (the same test as isInside).
std::optional<std::string_view> pathBelow(std::string_view path, std::string_view folder);

std::string_view lastComponent(std::string_view path);
// The path without its last component; "/" for a child of the root.
std::string_view parentPath(std::string_view path);
std::string appendComponent(std::string_view folder, std::string_view name);
// The same path written into `out`, whose storage is reused: a walk builds one per entry.
// `folder` and `name` must not point into `out`.
void assignComponent(std::string& out, std::string_view folder, std::string_view name);
// "/" first, then every name. The views point into `path`, so a temporary is refused.
std::vector<std::string_view> pathComponents(std::string_view path);
std::vector<std::string_view> pathComponents(std::string&& path) = delete;
// Calls visit(name) for each name of a path in order, passing over separators; stops as soon
// as visit returns false.
template <class Visit>
void forEachPathName(std::string_view path, Visit visit) {
  for (std::size_t i = 0; i < path.size();) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t end = i;
    while (end < path.size() && path[end] != '/') ++end;
    if (end > i && !visit(path.substr(i, end - i))) return;
    i = end;
  }
}

// The text after the last "." of a name; empty when there is none or the dot leads the name.
std::string_view pathExtension(std::string_view name);

}  // namespace orvane
