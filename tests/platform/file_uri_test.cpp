/*
 * Checks the conversion between local paths and file URIs, and the reading of URI lists. Paths are
 * treated as raw bytes, so names that are not UTF-8 must survive the round trip. A URI that names
 * another host, is malformed or has a query or fragment yields no path.
 */
#include "platform/file_uri.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FileUri, PercentEncodesEverythingButUnreservedCharactersAndSlashes) {
  EXPECT_EQ(percentEncodedPath("/home/a/My File+1.txt"), "/home/a/My%20File%2B1.txt");
  // Encoding goes byte by byte: the accented letter is the two UTF-8 bytes C3 A9, and the lone FF
  // is encoded although it is not valid UTF-8.
  EXPECT_EQ(percentEncodedPath("/x/caf\u00E9/bad\xFF\n"), "/x/caf%C3%A9/bad%FF%0A");
  EXPECT_EQ(percentEncodedPath("a-b_c.d~e"), "a-b_c.d~e");
  EXPECT_EQ(fileUri("/tmp/it's"), "file:///tmp/it%27s");
}

TEST(FileUri, ReadsTheExactBytesOfLocalFileUrisAndNothingElse) {
  using namespace std::string_literals;
  const struct {
    const char* uri;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/a/My%20File%2B1.txt", "/home/a/My File+1.txt"},
      {"file:///x/caf%C3%A9/bad%FF%0A", "/x/caf\u00E9/bad\xFF\n"},
      {"file:///x/a%ffb", "/x/a\xff" "b"},
      {"FILE://LocalHost/tmp/x", "/tmp/x"},
      {"file:/tmp/single-slash", "/tmp/single-slash"},
      {"file:///", "/"},
      {"file:///tmp/raw caf\u00E9", "/tmp/raw caf\u00E9"},
      {"file:///tmp/-leading", "/tmp/-leading"},
      {"file:///tmp/%2E%2E/etc", "/tmp/../etc"},
      {"file://server/share/x", std::nullopt},
      {"file://localhost.evil/x", std::nullopt},
      {"file://", std::nullopt},
      {"file:relative/x", std::nullopt},
      {"/tmp/no-scheme", std::nullopt},
      {"tmp/relative", std::nullopt},
      {"https://example.com/x", std::nullopt},
      {"trash:///x", std::nullopt},
      {"file:///tmp/a%00b", std::nullopt},
      {"file:///tmp/a%0", std::nullopt},
      {"file:///tmp/a%", std::nullopt},
      {"file:///tmp/a%zz", std::nullopt},
      {"file:///tmp/a?query", std::nullopt},
      {"file:///tmp/a#fragment", std::nullopt},
      {"file:///tmp/a\tb", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(pathFromFileUri(c.uri), c.path) << c.uri;
  // A raw # or ? would make the URI unreadable here and a raw % would start an escape, so the
  // round trip needs all three encoded.
  for (const std::string& path : {"/home/a/My File+1.txt"s, "/x/\xff\n\x01%#?"s, "/"s})
    EXPECT_EQ(pathFromFileUri(fileUri(path)), path);
}

TEST(FileUri, ReadsAUriListLineByLineAndCountsWhatItRefused) {
  const auto list = pathsFromUriList(
      "# dropped from a file manager\r\nfile:///home/a/one\r\nfile:///home/a/t%C3%A9\n\r\n"
      "https://example.com/\r\nfile:///bad%00\r\nfile:///home/a/last");
  EXPECT_EQ(list.paths, (std::vector<std::string>{"/home/a/one", "/home/a/t\u00E9", "/home/a/last"}));
  // The https line and the %00 line are the two refusals; the comment and the blank line do not
  // count. CRLF, bare LF and a last line without an ending are all accepted.
  EXPECT_EQ(list.refused, 2u);
  EXPECT_TRUE(pathsFromUriList("").paths.empty());
  EXPECT_EQ(pathsFromUriList("\r\n#only a comment\r\n").refused, 0u);
}

}  // namespace
}  // namespace orvane
