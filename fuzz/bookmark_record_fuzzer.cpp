// Stored folder grants, fed any data the settings file may hold. A record read has an absolute
// path without a NUL, and written again (as version 2) reads back as the same folder identity
// and path, so renewing a record never changes which folder it grants.

#include <string>

#include "fuzz_support.h"
#include "platform/bookmark_record.h"

using namespace orvane;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto record = parseBookmark(fuzz::bytesOf(data, size));
  if (!record) return 0;
  require(record->path.starts_with('/'), "a granted folder's path is absolute");
  require(record->path.find('\0') == std::string::npos, "a granted folder's path holds no NUL");
  require(!record->withoutBirthLine || !record->born, "a version 1 record has no birth time");

  auto again = parseBookmark(bookmarkText(*record));
  require(again.has_value(), "a record written again reads back");
  require(!again->withoutBirthLine, "a record is written as version 2");
  again->withoutBirthLine = record->withoutBirthLine;
  require(*again == *record, "a record written again reads back the same");
  return 0;
}
