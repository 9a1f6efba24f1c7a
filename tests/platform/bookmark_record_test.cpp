/*
 * Checks a bookmark's text form in both directions. A table of texts goes through parseBookmark,
 * and records go through bookmarkText and back to an equal record. The newer text holds a tag, two
 * unsigned numbers, a time or a dash, and last the path, which runs to the end of the text and may
 * itself contain newlines.
 */
#include "platform/bookmark_record.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::string_literals;

TEST(BookmarkRecord, ReadsBothVersionsAndNothingElse) {
  const FileTime born{1734390000, 123456789};
  const struct {
    // A std::string rather than a char pointer, so that the row with an embedded NUL reaches the
    // parser at full length.
    std::string data;
    std::optional<BookmarkRecord> record;
  } cases[] = {
      {"orvane-bookmark-2\n2049\n1835011\n1734390000.123456789\n/home/ann/Projects",
       BookmarkRecord{2049, 1835011, born, "/home/ann/Projects"}},
      {"orvane-bookmark-2\n43\n2\n-\n/media/ann/My Stick", BookmarkRecord{43, 2, std::nullopt, "/media/ann/My Stick"}},
      {"orvane-bookmark-1\n2049\n1835011\n/home/ann/Projects",
       BookmarkRecord{2049, 1835011, std::nullopt, "/home/ann/Projects", true}},
      {"orvane-bookmark-2\n1\n2\n-\n/home/ann/caf\xe9\nline", BookmarkRecord{1, 2, std::nullopt, "/home/ann/caf\xe9\nline"}},
      {"orvane-bookmark-2\n1\n2\n-\nhome/relative", std::nullopt},
      {"orvane-bookmark-2\n1\n2\n-\n", std::nullopt},
      {"orvane-bookmark-2\n1\n2\n-\n/home/ann\0/etc"s, std::nullopt},
      {"orvane-bookmark-2\n1\n2\n/home/ann", std::nullopt},
      {"orvane-bookmark-2\n1\n2\n1734390000\n/home/ann", std::nullopt},
      {"orvane-bookmark-2\n1\n2\n.5\n/home/ann", std::nullopt},
      {"orvane-bookmark-2\n-1\n2\n-\n/home/ann", std::nullopt},
      {"orvane-bookmark-2\n18446744073709551616\n2\n-\n/home/ann", std::nullopt},
      {"orvane-bookmark-2\n1 \n2\n-\n/home/ann", std::nullopt},
      {"orvane-bookmark-2\n\n2\n-\n/home/ann", std::nullopt},
      {"orvane-bookmark-3\n1\n2\n-\n/home/ann", std::nullopt},
      {"orvane-bookmark-2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseBookmark(c.data), c.record) << c.data;
}

TEST(BookmarkRecord, WrittenRecordsReadBackAsVersionTwo) {
  // UINT64_MAX must survive in both number fields, while 18446744073709551616, one more, is
  // refused in the table above.
  const BookmarkRecord records[] = {
      {2049, 1835011, FileTime{1734390000, 5}, "/home/ann/Projects"},
      {43, 2, std::nullopt, "/media/ann/bad\xff\nname"},
      {UINT64_MAX, UINT64_MAX, FileTime{-1, 999999999}, "/"},
  };
  for (const auto& record : records) EXPECT_EQ(parseBookmark(bookmarkText(record)), record) << record.path;
  // Pins the exact bytes: a newline after the path would read back as part of it.
  EXPECT_EQ(bookmarkText({1, 2, std::nullopt, "/x"}), "orvane-bookmark-2\n1\n2\n-\n/x");
}

}  // namespace
}  // namespace orvane
