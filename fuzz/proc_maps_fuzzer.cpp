// The maps and comm readers, fed any text. Every file read has an inode other than 0, no
// line gives more than one, and the files read, written out again as the kernel writes them,
// read back the same; a name never keeps the kernel's closing newline.

#include <algorithm>
#include <vector>
#include <string>

#include "fuzz_support.h"
#include "platform/proc_maps.h"

using namespace orvane;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::bytesOf(data, size);
  const std::vector<FileIdentity> files = mappedFiles(input);

  const std::size_t lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  require(files.size() <= lines, "no line gives more than one file");

  std::string written;
  for (const FileIdentity& file : files) {
    require(file.inode != 0, "anonymous memory is never a file");
    written += mapsLine(file, "/p") + "\n";
  }
  require(mappedFiles(written) == files, "the files read, written as the kernel writes them, read back the same");

  const std::string name = programName(input);
  require(name.size() + 1 >= input.size() && !(input.ends_with('\n') && name.size() == input.size()),
          "a name never keeps the closing newline");
  return 0;
}
