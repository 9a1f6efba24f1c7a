/*
 * Turns a file's metadata into one line of six "key=value" words, reads such a line back, and
 * compares the result with the file's present metadata. The writer and the parser depend on the
 * same key order, type names and time format, so a change to one needs the same change in the
 * other. The parser returns nothing for text that departs from that form, rather than a partly
 * filled identity.
 */
#include "cleanup/moved_identity.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace orvane {
namespace {

// Indexed by the numeric value of EntryType when writing, and the position found is cast back when
// reading, so the order must follow the enum.
constexpr std::string_view kTypes[] = {"unknown", "directory", "file", "link", "other"};

// Pads the nanoseconds to nine digits: 12 seconds and 5000000 nanoseconds give "12.005000000". The
// `min` keeps the unsigned subtraction from wrapping if the number is longer than nine characters.
std::string timeText(const FileTime& time) {
  std::string nanos = std::to_string(time.nanos);
  return std::to_string(time.seconds) + "." + std::string(9 - std::min<std::size_t>(9, nanos.size()), '0') + nanos;
}

// `from_chars` stops quietly at the first character it cannot use, so the end is checked too:
// "12x" is refused, as is a number too large for the type.
template <class Number>
bool readNumber(std::string_view text, Number& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Requires nine characters after the dot, so "12.5" is refused instead of being read as 5
// nanoseconds.
std::optional<FileTime> readTime(std::string_view text) {
  const std::size_t dot = text.find('.');
  FileTime time;
  if (dot == std::string_view::npos || text.size() - dot - 1 != 9) return std::nullopt;
  if (!readNumber(text.substr(0, dot), time.seconds) || !readNumber(text.substr(dot + 1), time.nanos))
    return std::nullopt;
  // "-00000005" is nine characters long and parses as -5, so the length test alone would let it
  // in.
  if (time.nanos < 0) return std::nullopt;
  return time;
}

// The text's "key=value" words in order; nothing when a word has no "=".
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> wordsOf(std::string_view text) {
  // The views point into `text`, which must outlive them. Two spaces in a row make an empty word
  // and so a refusal, while one trailing space is accepted.
  std::vector<std::pair<std::string_view, std::string_view>> words;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    words.emplace_back(word.substr(0, equals), word.substr(equals + 1));
  }
  return words;
}

}  // namespace

MovedIdentity identityOf(const FileStat& stat) {
  return MovedIdentity{stat.device, static_cast<std::uint64_t>(stat.inode), stat.type(), stat.size, stat.changed,
                       stat.born};
}

std::string identityText(const MovedIdentity& identity) {
  return "device=" + std::to_string(identity.device) + " inode=" + std::to_string(identity.inode) +
         " type=" + std::string(kTypes[static_cast<std::size_t>(identity.type)]) +
         " size=" + std::to_string(identity.size) + " changed=" + timeText(identity.changed) +
         " born=" + (identity.born ? timeText(*identity.born) : std::string("-"));
}

std::optional<MovedIdentity> parseIdentity(std::string_view text) {
  auto words = wordsOf(text);
  constexpr std::string_view keys[] = {"device", "inode", "type", "size", "changed", "born"};
  if (!words || words->size() != std::size(keys)) return std::nullopt;
  // Fixing each key's place here is what lets the code below pick values by index.
  for (std::size_t i = 0; i < std::size(keys); ++i)
    if ((*words)[i].first != keys[i]) return std::nullopt;

  MovedIdentity identity;
  if (!readNumber((*words)[0].second, identity.device) || !readNumber((*words)[1].second, identity.inode) ||
      !readNumber((*words)[3].second, identity.size))
    return std::nullopt;
  const std::string_view type = (*words)[2].second;
  std::size_t index = 0;
  while (index < std::size(kTypes) && kTypes[index] != type) ++index;
  if (index == std::size(kTypes)) return std::nullopt;
  identity.type = static_cast<EntryType>(index);
  auto changed = readTime((*words)[4].second);
  if (!changed) return std::nullopt;
  identity.changed = *changed;
  // "-" is what the writer puts for an absent birth time, so it leaves the field empty; other text
  // must be a valid time.
  if ((*words)[5].second != "-") {
    identity.born = readTime((*words)[5].second);
    if (!identity.born) return std::nullopt;
  }
  return identity;
}

bool isRecordedItem(const MovedIdentity& recorded, const FileStat& now) {
  // Every field: another item given the same inode (an emptied Trash, another drive at the
  // same place) differs in its times, and anything done to the item since its move changed
  // its status-change time.
  return recorded == identityOf(now);
}

}  // namespace orvane
