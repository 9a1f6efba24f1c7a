/*
 * Checks the escaping that makes a path fit to display. Control characters, direction marks, line
 * separators and invalid UTF-8 become visible escapes, while ordinary text, accents and emoji pass
 * unchanged. A table pins exact results, then random names look for two that would show as the
 * same text.
 */
#include "core/shown_path.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/utf8.h"

namespace orvane {
namespace {

TEST(ShownPath, EscapesWhatCouldMisleadAndKeepsTheRest) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"/home/ann/Projects", "/home/ann/Projects"},
      {"/home/ann/caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x93\x81", "/home/ann/caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x93\x81"},
      {"/tmp/a\xff" "b", "/tmp/a\\xffb"},
      {"/tmp/a\\xffb", "/tmp/a\\\\xffb"},
      {"/tmp/line\nbreak\tand\rreturn", "/tmp/line\\nbreak\\tand\\rreturn"},
      {"/tmp/\x01\x1f\x7f", "/tmp/\\x01\\x1f\\x7f"},
      {"/tmp/nul\0x"s, "/tmp/nul\\x00x"},
      {"/tmp/c1\xc2\x85\xc2\x9f", "/tmp/c1\\u0085\\u009f"},
      {"/tmp/\xc2\xa0nbsp", "/tmp/\xc2\xa0nbsp"},
      {"/tmp/invoice\xe2\x80\xaegpj.exe", "/tmp/invoice\\u202egpj.exe"},
      {"/tmp/\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "/tmp/\\u202a\\u202b\\u202c\\u202d"},
      {"/tmp/\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "/tmp/\\u2066\\u2067\\u2068\\u2069"},
      {"/tmp/\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "/tmp/\\u200e\\u200f\\u061c"},
      {"/tmp/line\xe2\x80\xa8sep\xe2\x80\xa9para", "/tmp/line\\u2028sep\\u2029para"},
      {"/tmp/overlong\xc0\xaf", "/tmp/overlong\\xc0\\xaf"},
      {"/tmp/surrogate\xed\xa0\x80", "/tmp/surrogate\\xed\\xa0\\x80"},
      {"/tmp/cut\xe6\x97", "/tmp/cut\\xe6\\x97"},
      {"/tmp/too-big\xf4\x90\x80\x80", "/tmp/too-big\\xf4\\x90\\x80\\x80"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shownPath(c.bytes), c.shown) << c.shown;
}

// Any two different names must show differently, and every shown text must be valid UTF-8.
TEST(ShownPath, DifferentNamesNeverLookAlike) {
  // The pieces are picked to collide: "\\", "x" and "f" can spell an escape by hand, and "\xc3"
  // followed by "\xa9" forms a valid character although each alone is invalid.
  const std::string alphabet[] = {"a", "\\", "x", "f", "\xff", "\xc3", "\xa9", "\n", "n", "\xe2\x80\xae", "u", "2"};
  // The fixed seed gives the same names on each run, so a failure can be repeated.
  std::mt19937 random(16);
  std::map<std::string, std::string> seen;
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    const int length = static_cast<int>(random() % 6);
    for (int k = 0; k < length; ++k) name += alphabet[random() % std::size(alphabet)];
    const std::string shown = shownPath(name);
    ASSERT_TRUE(isValidUtf8(shown)) << shown;
    auto [where, added] = seen.emplace(shown, name);
    // Names of zero to five pieces repeat often, so a text seen before is fine as long as it came
    // from the same name.
    ASSERT_TRUE(added || where->second == name) << shown;
  }
}

}  // namespace
}  // namespace orvane
