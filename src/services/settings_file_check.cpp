#include "services/settings_file_check.h"

#include <cstdint>
#include <vector>

namespace orvane {
namespace {

// ---- Lines and values, split as Qt's INI reader splits them ------------------------------

bool isIniSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isIniSpecial(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }

struct IniLine {
  std::string_view text;
  std::size_t equals = std::string_view::npos;  // within `text`
};

// The next line from `pos`: quotes span line ends, a backslash takes the next character, a
// semicolon starts a comment at a line's start and ends the line elsewhere outside quotes.
// Nothing at the end of the text.
std::optional<IniLine> nextLine(std::string_view data, std::size_t& pos) {
  const std::size_t size = data.size();
  std::size_t lineStart = pos;
  while (lineStart < size && isIniSpace(data[lineStart])) ++lineStart;
  std::size_t i = lineStart, equals = std::string_view::npos;
  bool inQuotes = false;
  while (i < size) {
    while (i < size && !isIniSpecial(data[i])) ++i;
    if (i == size) break;
    const char c = data[i++];
    if (c == '=') {
      if (!inQuotes && equals == std::string_view::npos) equals = i - 1;
    } else if (c == '\n' || c == '\r') {
      if (i == lineStart + 1) {
        ++lineStart;
      } else if (!inQuotes) {
        --i;
        break;
      }
    } else if (c == '\\') {
      if (i < size) {
        const char escaped = data[i++];
        // "\n\r" and "\r\n" are one line end.
        if (i < size && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n'))) ++i;
      }
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else if (i == lineStart + 1) {  // ';' opening a comment
      while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
      while (i < size && isIniSpace(data[i])) ++i;
      lineStart = i;
    } else if (!inQuotes) {  // ';' ending the line
      --i;
      break;
    }
  }
  pos = i;
  if (i == lineStart) return std::nullopt;
  IniLine line{data.substr(lineStart, i - lineStart)};
  if (equals != std::string_view::npos) line.equals = equals - lineStart;
  return line;
}

// ---- A value's text, unescaped as Qt unescapes it -----------------------------------------

// A byte of 0x80 or more outside an escape: Qt decodes such bytes as UTF-8, carrying an
// unfinished sequence past the escapes that follow it. Never ASCII, so marking it is enough.
constexpr char16_t kRawByte = 0xFFFF;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
int octValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

char16_t simpleEscape(char c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': case '?': case '\'': case '\\': return static_cast<char16_t>(c);
    default: return 0;
  }
}

void chopTrailingSpaces(std::u16string& text, std::size_t limit) {
  while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
}

// The strings of a value: one, or the elements of a comma-separated list. Spaces around an
// unquoted element are dropped, except where the value ends inside an escape.
std::vector<std::u16string> unescapedValue(std::string_view value) {
  std::vector<std::u16string> strings;
  std::u16string current;
  bool inQuotes = false, currentQuoted = false, endedInEscape = false;
  std::size_t i = 0, chopLimit = 0;
  auto skipSpaces = [&] {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    chopLimit = current.size();
  };
  // The digits of a numeric escape; the value wraps at 16 bits as Qt's does.
  auto numericEscape = [&](char16_t first, int base, int (*digit)(char)) {
    char16_t accumulated = first;
    for (int d; i < value.size() && (d = digit(value[i])) != -1; ++i)
      accumulated = static_cast<char16_t>(accumulated * base + d);
    current += accumulated;
    endedInEscape = i >= value.size();
  };
  skipSpaces();
  while (i < value.size() && !endedInEscape) {
    const char c = value[i];
    if (c == '\\') {
      if (++i >= value.size()) {
        endedInEscape = true;
        break;
      }
      const char escaped = value[i++];
      if (char16_t simple = simpleEscape(escaped)) {
        current += simple;
      } else if (escaped == 'x') {
        if (i >= value.size()) endedInEscape = true;
        else if (hexValue(value[i]) != -1) numericEscape(0, 16, hexValue);
      } else if (octValue(escaped) != -1) {
        numericEscape(static_cast<char16_t>(octValue(escaped)), 8, octValue);
      } else if (escaped == '\n' || escaped == '\r') {
        if (i < value.size() && (value[i] == '\n' || value[i] == '\r') && value[i] != escaped) ++i;
      }
      chopLimit = current.size();
    } else if (c == '"') {
      ++i;
      currentQuoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipSpaces();
    } else if (c == ',' && !inQuotes) {
      if (!currentQuoted) chopTrailingSpaces(current, chopLimit);
      strings.push_back(std::move(current));
      current.clear();
      currentQuoted = false;
      ++i;
      skipSpaces();
    } else {
      // A run of plain bytes: this one and all up to the next backslash, quote or comma.
      do {
        const auto byte = static_cast<unsigned char>(value[i]);
        current += byte < 0x80 ? static_cast<char16_t>(byte) : kRawByte;
      } while (++i < value.size() && value[i] != '\\' && value[i] != '"' && value[i] != ',');
    }
  }
  if (!endedInEscape && !currentQuoted) chopTrailingSpaces(current, chopLimit);
  strings.push_back(std::move(current));
  return strings;
}

// ---- The binary form of a value, walked as QDataStream reads a QVariant -------------------

enum class Walk { fine, tooDeep, tooMany, unknownKind };

class VariantWalk {
 public:
  // @Variant( is written at stream version 4.0 (no null flag), @DateTime( at 5.6 (with one).
  VariantWalk(std::string_view bytes, bool nullFlag) : bytes_(bytes), nullFlag_(nullFlag) {}

  // The containers around a value are its depth. Qt stops at the end of the data: what it
  // never reads cannot hurt.
  Walk variant(int depth) {
    std::uint32_t type = 0;
    if (!number(type) || (nullFlag_ && !skip(1))) return Walk::fine;
    const bool container = type == 8 || type == 9 || type == 11 || type == 28;
    if (container && depth > kDeepestSettingsValue) return Walk::tooDeep;
    switch (type) {
      case 0: return Walk::fine;  // invalid: Qt stops reading
      case 1: return skipped(1);  // bool
      case 2: case 3: return skipped(4);  // int, uint
      case 4: case 5: case 6: return skipped(8);  // long long, unsigned long long, double
      case 7: return skipped(2);  // QChar
      case 10: case 12: return sized();  // QString, QByteArray
      case 9: return list(depth, 4, [this](int d) { return variant(d); });  // QVariantList
      case 11: return list(depth, 4, [this](int) { return sized(); });  // QStringList
      case 8: case 28:  // QVariantMap, QVariantHash: key, value
        return list(depth, 8, [this](int d) {
          sized();
          return ended_ ? Walk::fine : variant(d);
        });
      default: return Walk::unknownKind;  // nothing Orvane writes; its length is not known here
    }
  }

 private:
  bool number(std::uint32_t& out) {
    if (bytes_.size() - position_ < 4) return end();
    out = 0;
    for (int k = 0; k < 4; ++k) out = out << 8 | static_cast<unsigned char>(bytes_[position_++]);
    return true;
  }
  bool skip(std::size_t count) {
    if (bytes_.size() - position_ < count) return end();
    position_ += count;
    return true;
  }
  bool end() {
    ended_ = true;
    return false;
  }
  Walk skipped(std::size_t count) {
    skip(count);
    return Walk::fine;
  }
  // A length, then that many bytes; 0xFFFFFFFF is a null string.
  Walk sized() {
    std::uint32_t length = 0;
    if (number(length) && length != 0xFFFFFFFF) skip(length);
    return Walk::fine;
  }
  // A count, then that many entries of at least `smallest` bytes each. Qt reserves room for
  // the count before reading a list (4 billion entries ask for 128 GB), so a count the data
  // cannot hold is refused, not walked.
  template <class Entry>
  Walk list(int depth, std::size_t smallest, Entry entry) {
    std::uint32_t count = 0;
    if (!number(count)) return Walk::fine;
    if (count > (bytes_.size() - position_) / smallest) return Walk::tooMany;
    for (std::uint32_t k = 0; k < count && !ended_; ++k)
      if (const Walk walked = entry(depth + 1); walked != Walk::fine) return walked;
    return Walk::fine;
  }

  std::string_view bytes_;
  bool nullFlag_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

std::optional<std::string> sentenceFor(Walk walk) {
  switch (walk) {
    case Walk::fine: return std::nullopt;
    case Walk::tooDeep:
      return "A value in it is nested more than " + std::to_string(kDeepestSettingsValue) + " levels deep.";
    case Walk::tooMany: return std::string("A value in it claims more entries than it holds.");
    case Walk::unknownKind: return std::string("A value in it holds a kind of data Orvane never writes.");
  }
  return std::nullopt;
}

// One string of a value: plain text, or a binary form Qt decodes when it reads the file.
Walk walkString(const std::u16string& text) {
  // Without the marks of raw bytes: Qt's decoding of them yields no ASCII, so Qt's string
  // begins with a binary form's prefix only where this one does.
  std::u16string plain;
  bool rawBytes = false;
  for (char16_t c : text) {
    if (c == kRawByte) rawBytes = true;
    else plain += c;
  }
  std::size_t offset = 0;
  bool nullFlag = false;
  if (plain.starts_with(u"@Variant(")) offset = 9;
  else if (plain.starts_with(u"@DateTime(")) offset = 10, nullFlag = true;
  else return Walk::fine;
  // Qt never writes raw bytes in a binary form; where they stand, its bytes are not known here.
  if (rawBytes) return Walk::unknownKind;
  std::string bytes;
  bytes.reserve(plain.size() - offset);
  for (std::size_t k = offset; k < plain.size(); ++k) bytes += plain[k] <= 0xFF ? static_cast<char>(plain[k]) : '?';
  return VariantWalk(bytes, nullFlag).variant(1);
}

}  // namespace

std::optional<std::string> settingsFileProblem(std::string_view text) {
  if (text.size() > kSettingsFileLimit)
    return "It is larger than " + std::to_string(kSettingsFileLimit) + " bytes.";
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t pos = 0;
  while (auto line = nextLine(text, pos)) {
    // Section headers hold no value; a line without "=" is not a key.
    if (line->text.starts_with('[') || line->equals == std::string_view::npos) continue;
    for (const std::u16string& string : unescapedValue(line->text.substr(line->equals + 1)))
      if (auto problem = sentenceFor(walkString(string))) return problem;
  }
  return std::nullopt;
}

}  // namespace orvane
