#include "platform/bookmarks.h"

#include <charconv>

#include "core/directory.h"
#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

// Version 2 adds the birth time; version 1 records (device and inode only) still resolve at
// their unchanged path, and are then stale so that they are renewed.
constexpr std::string_view kMagic = "orvane-bookmark-2";
constexpr std::string_view kMagicWithoutBirth = "orvane-bookmark-1";
constexpr std::string_view kNoBirthTime = "-";

struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::optional<FileTime> born;
};

Identity identityOf(const FileStat& stat) {
  return Identity{static_cast<std::uint64_t>(stat.device), static_cast<std::uint64_t>(stat.inode), stat.born};
}

std::optional<Identity> folderIdentity(const std::string& path) {
  auto stat = statPath(path);
  if (!stat || stat->type() != EntryType::directory) return std::nullopt;
  return identityOf(stat.value());
}

// The same folder only when the birth time is known on both sides and equal: a file system
// hands a deleted folder's inode to the next new one at once.
bool sameFolder(const Identity& now, const Identity& expected) {
  return now.device == expected.device && now.inode == expected.inode && now.born && expected.born &&
         *now.born == *expected.born;
}

std::optional<std::string_view> readLine(std::string_view& text) {
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

template <class Number>
bool readNumber(std::string_view line, Number& out) {
  auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), out);
  return error == std::errc() && rest == line.data() + line.size() && !line.empty();
}

bool readNumberLine(std::string_view& text, std::uint64_t& out) {
  auto line = readLine(text);
  return line && readNumber(*line, out);
}

// "seconds.nanoseconds", or "-" when the file system keeps no birth time.
bool readBirthLine(std::string_view& text, std::optional<FileTime>& out) {
  auto line = readLine(text);
  if (!line) return false;
  if (*line == kNoBirthTime) return true;
  const std::size_t dot = line->find('.');
  FileTime time;
  if (dot == std::string_view::npos || !readNumber(line->substr(0, dot), time.seconds) ||
      !readNumber(line->substr(dot + 1), time.nanos))
    return false;
  out = time;
  return true;
}

std::string birthText(const std::optional<FileTime>& born) {
  if (!born) return std::string(kNoBirthTime);
  return std::to_string(born->seconds) + "." + std::to_string(born->nanos);
}

// Renamed within its parent: the same folder under another name beside where it was.
std::optional<ResolvedBookmark> findRenamed(const std::string& path, const Identity& expected) {
  const std::string parent(parentPath(path));
  auto folder = Directory::open(parent, Directory::FinalLink::follow);
  if (!folder) return std::nullopt;
  auto entries = folder->entries();
  if (!entries) return std::nullopt;
  for (const auto& entry : entries.value()) {
    if (entry.type != EntryType::directory && entry.type != EntryType::unknown) continue;
    auto stat = folder->statChild(entry.name);
    if (stat && stat->type() == EntryType::directory && sameFolder(identityOf(stat.value()), expected))
      return ResolvedBookmark{appendComponent(parent, entry.name), true};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> createBookmark(const std::string& folder) {
  const std::string path = resolved(folder);
  auto identity = folderIdentity(path);
  if (!identity) return std::nullopt;
  return std::string(kMagic) + "\n" + std::to_string(identity->device) + "\n" + std::to_string(identity->inode) +
         "\n" + birthText(identity->born) + "\n" + path;
}

std::optional<ResolvedBookmark> resolveBookmark(const std::string& data) {
  std::string_view text = data;
  auto magic = readLine(text);
  if (!magic || (*magic != kMagic && *magic != kMagicWithoutBirth)) return std::nullopt;
  const bool hasBirthLine = *magic == kMagic;
  Identity expected;
  if (!readNumberLine(text, expected.device) || !readNumberLine(text, expected.inode) ||
      (hasBirthLine && !readBirthLine(text, expected.born)) || !text.starts_with('/'))
    return std::nullopt;
  const std::string path(text);

  auto now = folderIdentity(path);
  if (now && now->device == expected.device && now->inode == expected.inode) {
    // Without a birth time on either side only the unchanged path can be trusted.
    if (!expected.born || !now->born) return ResolvedBookmark{path, !hasBirthLine};
    if (*now->born == *expected.born) return ResolvedBookmark{path, false};
    return std::nullopt;
  }
  if (!expected.born) return std::nullopt;
  return findRenamed(path, expected);
}

}  // namespace orvane
