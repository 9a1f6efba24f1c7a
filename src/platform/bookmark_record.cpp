/*
 * Writes and reads a bookmark as text: a mark, the device, the inode and the birth time on lines
 * of their own, then the path. The read helpers each cut what they consume from the front of the
 * same view, so the order of the calls is the format. Either mark is accepted, and the one without
 * birth time has no such line.
 */
#include "platform/bookmark_record.h"

#include <charconv>

namespace orvane {
namespace {

constexpr std::string_view kMagic = "orvane-bookmark-2";
constexpr std::string_view kMagicWithoutBirth = "orvane-bookmark-1";
constexpr std::string_view kNoBirthTime = "-";

// Without a newline nothing is consumed. The returned line points into the caller's data.
std::optional<std::string_view> readLine(std::string_view& text) {
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

template <class Number>
bool readNumber(std::string_view line, Number& out) {
  // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
  // is refused, as is a number too large for its type.
  auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), out);
  return error == std::errc() && rest == line.data() + line.size() && !line.empty();
}

bool readNumberLine(std::string_view& text, std::uint64_t& out) {
  auto line = readLine(text);
  return line && readNumber(*line, out);
}

// "seconds.nanoseconds", or "-" when the file system keeps no birth time.
bool readBirthLine(std::string_view& text, std::optional<FileTime>& out) {
  auto line = readLine(text);
  if (!line) return false;
  // Succeeds with `out` left empty, which is how a missing birth time is told from a broken line.
  if (*line == kNoBirthTime) return true;
  const std::size_t dot = line->find('.');
  FileTime time;
  if (dot == std::string_view::npos || !readNumber(line->substr(0, dot), time.seconds) ||
      !readNumber(line->substr(dot + 1), time.nanos))
    return false;
  out = time;
  return true;
}

std::string birthText(const std::optional<FileTime>& born) {
  if (!born) return std::string(kNoBirthTime);
  // The nanoseconds are a whole number without padding, not a decimal fraction: "5.7" is 5 seconds
  // and 7 nanoseconds.
  return std::to_string(born->seconds) + "." + std::to_string(born->nanos);
}

}  // namespace

// The path comes last with nothing after it, so it may itself contain newlines.
std::string bookmarkText(const BookmarkRecord& record) {
  return std::string(kMagic) + "\n" + std::to_string(record.device) + "\n" + std::to_string(record.inode) + "\n" +
         birthText(record.born) + "\n" + record.path;
}

std::optional<BookmarkRecord> parseBookmark(std::string_view data) {
  auto magic = readLine(data);
  if (!magic || (*magic != kMagic && *magic != kMagicWithoutBirth)) return std::nullopt;
  BookmarkRecord record;
  record.withoutBirthLine = *magic == kMagicWithoutBirth;
  // The tests run left to right, each reading the next line, and what remains is the path. It must
  // be absolute and hold no null byte, which would cut it short in system calls.
  if (!readNumberLine(data, record.device) || !readNumberLine(data, record.inode) ||
      (!record.withoutBirthLine && !readBirthLine(data, record.born)) || !data.starts_with('/') ||
      data.find('\0') != std::string_view::npos)
    return std::nullopt;
  record.path = std::string(data);
  return record;
}

}  // namespace orvane
