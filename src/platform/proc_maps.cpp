/*
 * Turns the text of a process's memory map into device and inode pairs. mappedFiles cuts the text
 * into lines, identityOf takes the fourth and fifth fields of each, and numberOf turns them into
 * bounded numbers; a line failing any step yields nothing and the next is tried. mapsLine goes the
 * other way, writing a line these readers accept.
 */
#include "platform/proc_maps.h"

#include <sys/sysmacros.h>

#include <cinttypes>
#include <cstdio>
#include <optional>

namespace orvane {
namespace {

// The next field of `line` after `position`, fields being separated by spaces.
std::string_view nextField(std::string_view line, std::size_t& position) {
  while (position < line.size() && line[position] == ' ') ++position;
  const std::size_t start = position;
  while (position < line.size() && line[position] != ' ') ++position;
  // Past the end of the line this is an empty view, which numberOf refuses, so a line cut short
  // gives no identity.
  return line.substr(start, position - start);
}

// A whole field of digits in `base` (10 or 16) no greater than `limit`.
std::optional<std::uint64_t> numberOf(std::string_view text, int base, std::uint64_t limit) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    // Tests before multiplying, so the value can neither pass the limit nor wrap. In base 16 with
    // limit 0xfff, 0xff followed by f passes, as (4095 - 15) / 16 is 255, while 0x100 followed by
    // any digit is refused. The limit must be at least base - 1, or the subtraction wraps.
    if (value > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

// The kernel's device numbers: 12 bits of major, 20 of minor.
constexpr std::uint64_t kMajorLimit = 0xfff;
constexpr std::uint64_t kMinorLimit = 0xfffff;

std::optional<FileIdentity> identityOf(std::string_view line) {
  std::size_t position = 0;
  nextField(line, position);  // addresses
  nextField(line, position);  // permissions
  nextField(line, position);  // offset
  const std::string_view device = nextField(line, position);
  const std::string_view inode = nextField(line, position);
  const std::size_t colon = device.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto major = numberOf(device.substr(0, colon), 16, kMajorLimit);
  auto minor = numberOf(device.substr(colon + 1), 16, kMinorLimit);
  auto number = numberOf(inode, 10, UINT64_MAX);
  if (!major || !minor || !number || *number == 0) return std::nullopt;
  return FileIdentity{makedev(static_cast<unsigned>(*major), static_cast<unsigned>(*minor)), *number};
}

}  // namespace

std::vector<FileIdentity> mappedFiles(std::string_view maps) {
  std::vector<FileIdentity> files;
  mappedFiles(maps, files);
  return files;
}

void mappedFiles(std::string_view maps, std::vector<FileIdentity>& files) {
  // Entries already in the vector are left out of the comparison below, so a file that ended the
  // previous process's list is still added for this one.
  const std::size_t first = files.size();
  std::size_t start = 0;
  while (start < maps.size()) {
    std::size_t end = maps.find('\n', start);
    if (end == std::string_view::npos) end = maps.size();
    // Only neighbours are merged: lines for files A, A, B, A give A, B, A. A line without an
    // identity does not end a run.
    if (auto identity = identityOf(maps.substr(start, end - start)))
      if (files.size() == first || files.back() != *identity) files.push_back(*identity);
    start = end + 1;
  }
}

std::string mapsLine(const FileIdentity& identity, std::string_view path) {
  // The fixed text and the widest numbers stay well below 128 characters; the path, which has no
  // bound, is appended outside the buffer.
  char fields[128];
  std::snprintf(fields, sizeof fields, "7f0000000000-7f0000001000 r--p 00000000 %02x:%02x %" PRIu64 "%s",
                major(identity.device), minor(identity.device), identity.inode, path.empty() ? "" : "    ");
  return std::string(fields) + std::string(path);
}

std::string programName(std::string_view comm) {
  // Takes off one newline at most, so a name that itself ends in a newline keeps its own.
  if (comm.ends_with('\n')) comm.remove_suffix(1);
  return std::string(comm);
}

}  // namespace orvane
