#include "core/json_text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(JsonText, StringsReadBackAsTheExactBytesWritten) {
  // Includes bytes that are not valid UTF-8, such as a lone \xC3, which must survive unchanged.
  const std::string samples[] = {"", "plain", "/a/b", "quote \" backslash \\ slash /", "tab\tnew\nline\r\x01\x1f",
                                 "caf\xC3\xA9 \xF0\x9F\x93\x81", "bad \xFF\xC3 bytes \xED\xA0\x80", "-leading dash"};
  for (const std::string& sample : samples) {
    for (bool escapeSlash : {false, true}) {
      const std::string written = jsonString(sample, escapeSlash);
      std::size_t pos = 0;
      EXPECT_EQ(readJsonString(written, pos), sample) << written;
      EXPECT_EQ(pos, written.size());
    }
  }
}

TEST(JsonText, ReadsEscapesOtherWritersUseAndRefusesBrokenText) {
  struct Case {
    const char* text;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {R"("\u00e9\ud83d\udcc1")", "\xC3\xA9\xF0\x9F\x93\x81"},
      {R"("\uD800 alone")", "\xEF\xBF\xBD alone"},
      {R"("unterminated)", std::nullopt},
      {R"("bad \x escape")", std::nullopt},
      {R"("short \u12")", std::nullopt},
      {R"(not a string)", std::nullopt},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(readJsonString(c.text, pos), c.value) << c.text;
  }
}

}  // namespace
}  // namespace orvane
