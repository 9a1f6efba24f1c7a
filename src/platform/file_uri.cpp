/*
 * Converts between path bytes and file URIs, and reads dropped or pasted URI lists. Paths are
 * handled as raw bytes, with no check that they are valid UTF-8. pathsFromUriList splits a payload
 * into lines and hands each URI to pathFromFileUri, which strips scheme and host before decoding
 * and refuses the whole URI at the first doubtful byte. It decodes in its own loop because it also
 * checks the raw characters and NUL, which percentDecoded lets through.
 */
#include "platform/file_uri.h"

namespace orvane {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string percentEncodedPath(std::string_view path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  // Unsigned, since a negative char would index before the start of hex. Bytes 0xC3 0xA9 become
  // %C3%A9.
  for (unsigned char c : path) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: in "a%4" the % is at 1, and 1 + 2 reaches the size 3.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string fileUri(std::string_view path) { return "file://" + percentEncodedPath(path); }

std::optional<std::string> pathFromFileUri(std::string_view uri) {
  if (!startsWithIgnoringCase(uri, "file:")) return std::nullopt;
  std::string_view rest = uri.substr(5);
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // The size test below makes the prefix match a whole comparison, so "localhost.example" is
    // refused. The slash stays in rest as the start of the path.
    const std::string_view host = rest.substr(0, slash);
    // Another machine's file would be a different file with the same path here.
    if (!host.empty() && !(host.size() == 9 && startsWithIgnoringCase(host, "localhost"))) return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return std::nullopt;

  std::string path;
  path.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    // A query or fragment has no meaning for a local file, and a name holding those
    // characters arrives encoded: either way the path would be guessed.
    if (c < 0x20 || c == 0x7F || c == '?' || c == '#') return std::nullopt;
    if (c != '%') {
      path += static_cast<char>(c);
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = hexValue(rest[i + 1]), low = hexValue(rest[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char byte = static_cast<char>(high * 16 + low);
    // A path cannot hold a NUL; one here would cut the name short wherever it is used.
    if (byte == '\0') return std::nullopt;
    // Other encoded control characters pass, as a file name may hold them: %0A yields a newline.
    path += byte;
    i += 2;
  }
  return path;
}

UriListPaths pathsFromUriList(std::string_view payload) {
  UriListPaths result;
  while (!payload.empty()) {
    const std::size_t end = payload.find('\n');
    // Without a further newline, end is npos and substr takes all that remains, so an unterminated
    // last line still counts.
    std::string_view line = payload.substr(0, end);
    payload = end == std::string_view::npos ? std::string_view() : payload.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    if (auto path = pathFromFileUri(line)) result.paths.push_back(std::move(*path));
    else ++result.refused;
  }
  return result;
}

}  // namespace orvane
