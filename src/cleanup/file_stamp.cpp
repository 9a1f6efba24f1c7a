/*
 * Gives the stamp builder in the header its two metadata sources, a lookup by path and one through
 * an open parent folder. Both pass the link read as a callable, so a target is read only for a
 * symbolic link.
 */
#include "cleanup/file_stamp.h"

#include <sys/stat.h>

#include "core/file_system.h"
#include "core/paths.h"

namespace orvane {

namespace sentences {
std::string cannotReadMetadata(std::string_view name) {
  return "Cannot read metadata for " + std::string(name) + ".";
}
std::string specialItem(std::string_view name) {
  return "Contains a special filesystem item: " + std::string(name) + ".";
}
}  // namespace sentences

FileStamp::ReadResult FileStamp::read(const std::string& location) {
  return from(statPath(location), lastComponent(location), [&] { return linkDestination(location); });
}

FileStamp::ReadResult FileStamp::read(const Directory& parent, std::string_view name) {
  return from(parent.statChild(name), name, [&] { return parent.linkTarget(name); });
}

// The file type bits fit in the 16 bits `mode` keeps, so these tests need no second stat.
bool FileStamp::isDirectory() const { return S_ISDIR(mode); }
bool FileStamp::isRegularFile() const { return S_ISREG(mode); }
bool FileStamp::isSymbolicLink() const { return S_ISLNK(mode); }

}  // namespace orvane
