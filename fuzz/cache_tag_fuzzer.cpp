// The CACHEDIR.TAG check, fed any tag a program may leave. The first byte chooses what the tag
// is (a file, a link to a file, a fifo, a folder, or a file reached through a linked folder),
// the rest is the file's content. Only a regular file inside the folder itself that begins
// with the signature counts, and nothing blocks.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fuzz_support.h"
#include "safety/cache_tag.h"

using namespace orvane;
using fuzz::require;

namespace {

enum class TagKind { file, linkToFile, fifo, folder, fileInLinkedFolder, count };

// A scratch folder of this process's own in the run's temporary folder.
const std::string& scratch() {
  static const std::string folder = [] {
    std::string pattern = fuzz::temporaryFolder() + "/cache-tag.XXXXXX";
    require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    require(::mkdir((pattern + "/tagged").c_str(), 0700) == 0, "the tagged folder can be made");
    return pattern;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<TagKind>(data[0] % static_cast<unsigned>(TagKind::count));
  const std::string_view content = fuzz::bytesOf(data + 1, size - 1);
  const std::string folder = scratch() + "/tagged";
  const std::string tag = folder + "/CACHEDIR.TAG";
  const std::string target = scratch() + "/tag-content";
  const std::string linkedFolder = scratch() + "/linked";

  std::string asked = folder;
  switch (kind) {
    case TagKind::file: fuzz::writeFile(tag, content); break;
    case TagKind::linkToFile:
      fuzz::writeFile(target, content);
      require(::symlink(target.c_str(), tag.c_str()) == 0, "the linked tag can be made");
      break;
    case TagKind::fifo: require(::mkfifo(tag.c_str(), 0600) == 0, "the fifo tag can be made"); break;
    case TagKind::folder: require(::mkdir(tag.c_str(), 0700) == 0, "the folder tag can be made"); break;
    case TagKind::fileInLinkedFolder:
      fuzz::writeFile(tag, content);
      require(::symlink(folder.c_str(), linkedFolder.c_str()) == 0, "the linked folder can be made");
      asked = linkedFolder;
      break;
    case TagKind::count: break;
  }

  const bool expected = kind == TagKind::file && content.starts_with(kCacheTagSignature);
  require(tagsItselfAsCache(asked) == expected, "only a regular tag inside the folder itself that begins with the signature counts");

  // This run's own scratch entries only.
  if (kind == TagKind::folder) ::rmdir(tag.c_str());
  else ::unlink(tag.c_str());
  ::unlink(target.c_str());
  ::unlink(linkedFolder.c_str());
  return 0;
}
