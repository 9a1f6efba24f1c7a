/*
 * Turns the text of the mount table into entries: each line is split at spaces, checked for its
 * shape and decoded, and a pass from the back then drops hidden mounts. Splitting comes before
 * decoding, because a decoded \040 would look like a gap between fields. Lines of another shape
 * are skipped.
 */
#include "services/mount_info.h"

#include <algorithm>
#include <unordered_set>

namespace orvane {
namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

std::string unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
        isOctal(field[i + 2]) && isOctal(field[i + 3])) {
      // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a space.
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t i = 0; i < line.size();) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t end = line.find(' ', i);
    if (end == std::string_view::npos) end = line.size();
    if (end > i) fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

bool hasOption(std::string_view options, std::string_view wanted) {
  for (std::size_t i = 0; i <= options.size();) {
    std::size_t end = options.find(',', i);
    if (end == std::string_view::npos) end = options.size();
    // Compares whole items between commas, so "ro" is not found inside "errors=remount-ro".
    if (options.substr(i, end - i) == wanted) return true;
    i = end + 1;
  }
  return false;
}

}  // namespace

// Either list is enough: a bind mount can be read-only on a file system that is itself writable.
bool MountEntry::isReadOnly() const { return hasOption(mountOptions, "ro") || hasOption(superOptions, "ro"); }

std::vector<MountEntry> parseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const auto fields = fieldsOf(text.substr(start, end - start));
    start = end + 1;
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    auto separator = std::find(fields.begin(), fields.end(), std::string_view("-"));
    // The number of optional fields varies, so the dash is searched for; without any it stands at
    // index 6. The checks make fields[5] and the two fields after the dash exist, while the super
    // options may be absent.
    if (fields.size() < 6 || separator == fields.end() || separator - fields.begin() < 6 || fields.end() - separator < 3)
      continue;
    entries.push_back(MountEntry{std::string(fields[2]), unescaped(fields[3]), unescaped(fields[4]), std::string(fields[5]), unescaped(*(separator + 1)),
                                 unescaped(*(separator + 2)),
                                 separator + 3 < fields.end() ? std::string(*(separator + 3)) : std::string()});
  }
  // The last mount on a point is the one in effect.
  std::unordered_set<std::string> later;
  std::vector<MountEntry> effective;
  // From the back, the first entry seen for a point is its last mount, and insert refuses the
  // earlier ones. The set takes its copy of the mount point before the entry is moved.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    if (later.insert(entry->mountPoint).second) effective.push_back(std::move(*entry));
  // Brings the entries back into the order of the table, which the pass from the back had turned
  // round.
  std::reverse(effective.begin(), effective.end());
  return effective;
}

}  // namespace orvane
