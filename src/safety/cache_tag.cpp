/*
 * Compares the start of the tag file with the signature; a failed open, failed read or shorter
 * file means untagged.
 */
#include "safety/cache_tag.h"

#include "core/directory.h"

namespace orvane {

bool tagsItselfAsCache(const std::string& folder) {
  auto directory = Directory::open(folder, Directory::FinalLink::refuse);
  if (!directory) return false;
  auto start = directory->readFileStart(kCacheTagName, kCacheTagSignature.size());
  return start && start.value() == kCacheTagSignature;
}

}  // namespace orvane
