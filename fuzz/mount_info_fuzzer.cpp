// The mountinfo parser, fed any table. The mounts it reads, written out again as the kernel
// writes them (octal escapes for space, tab, newline and backslash), read back the same: no
// field is cut, merged or decoded twice.

#include <string>

#include "fuzz_support.h"
#include "services/mount_info.h"

using namespace orvane;
using fuzz::require;

namespace {

// A field as the kernel escapes it; a field that reads "-" alone is escaped too, since the
// kernel never writes one where the optional fields end.
std::string escaped(const std::string& field) {
  if (field == "-") return "\\055";
  std::string out;
  for (char c : field) {
    if (c == ' ') out += "\\040";
    else if (c == '\t') out += "\\011";
    else if (c == '\n') out += "\\012";
    else if (c == '\\') out += "\\134";
    else out += c;
  }
  return out;
}

std::string lineOf(const MountEntry& entry) {
  std::string line = "1 1 " + entry.device + " " + escaped(entry.root) + " " + escaped(entry.mountPoint) + " " +
                     entry.mountOptions + " shared:1 - " + escaped(entry.fileSystemType) + " " +
                     escaped(entry.source);
  if (!entry.superOptions.empty()) line += " " + entry.superOptions;
  return line + "\n";
}

bool same(const MountEntry& a, const MountEntry& b) {
  return a.device == b.device && a.root == b.root && a.mountPoint == b.mountPoint &&
         a.mountOptions == b.mountOptions && a.fileSystemType == b.fileSystemType && a.source == b.source &&
         a.superOptions == b.superOptions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<MountEntry> entries = parseMountInfo(fuzz::bytesOf(data, size));
  std::string table;
  for (const MountEntry& entry : entries) {
    require(!entry.device.empty() && !entry.mountPoint.empty() && !entry.fileSystemType.empty(),
            "a mount has a device, a mount point and a type");
    table += lineOf(entry);
  }
  const std::vector<MountEntry> again = parseMountInfo(table);
  require(again.size() == entries.size(), "mounts written out again are all read back");
  for (std::size_t i = 0; i < entries.size() && i < again.size(); ++i)
    require(same(entries[i], again[i]), "a mount written out again reads back the same");
  return 0;
}
