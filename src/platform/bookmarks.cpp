#include "platform/bookmarks.h"

#include <charconv>

#include "core/directory.h"
#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {
namespace {

constexpr std::string_view kMagic = "orvane-bookmark-1";

struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

std::optional<Identity> folderIdentity(const std::string& path) {
  auto stat = statPath(path);
  if (!stat || stat->type() != EntryType::directory) return std::nullopt;
  return Identity{stat->device, stat->inode};
}

bool readNumber(std::string_view& text, std::uint64_t& out) {
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  auto [rest, error] = std::from_chars(text.data(), text.data() + end, out);
  if (error != std::errc() || rest != text.data() + end) return false;
  text.remove_prefix(end + 1);
  return true;
}

}  // namespace

std::optional<std::string> createBookmark(const std::string& folder) {
  const std::string path = resolved(folder);
  auto identity = folderIdentity(path);
  if (!identity) return std::nullopt;
  return std::string(kMagic) + "\n" + std::to_string(identity->device) + "\n" + std::to_string(identity->inode) +
         "\n" + path;
}

std::optional<ResolvedBookmark> resolveBookmark(const std::string& data) {
  std::string_view text = data;
  if (!text.starts_with(std::string(kMagic) + "\n")) return std::nullopt;
  text.remove_prefix(kMagic.size() + 1);
  Identity expected;
  if (!readNumber(text, expected.device) || !readNumber(text, expected.inode) || !text.starts_with('/'))
    return std::nullopt;
  const std::string path(text);

  auto now = folderIdentity(path);
  if (now && now->device == expected.device && now->inode == expected.inode) return ResolvedBookmark{path, false};

  // Renamed within its parent: the same folder under another name beside where it was.
  const std::string parent(parentPath(path));
  auto folder = Directory::open(parent, Directory::FinalLink::follow);
  if (!folder) return std::nullopt;
  auto entries = folder->entries();
  if (!entries) return std::nullopt;
  for (const auto& entry : entries.value()) {
    if (entry.type != EntryType::directory && entry.type != EntryType::unknown) continue;
    auto stat = folder->statChild(entry.name);
    if (stat && stat->type() == EntryType::directory && stat->device == expected.device && stat->inode == expected.inode)
      return ResolvedBookmark{appendComponent(parent, entry.name), true};
  }
  return std::nullopt;
}

}  // namespace orvane
