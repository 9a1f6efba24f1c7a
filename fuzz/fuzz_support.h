#pragma once

// What every fuzz target shares: the input as bytes, a property check that stops the run so
// libFuzzer keeps the input that broke it, and the run's own scratch files.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orvane::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}

// The run's own temporary folder: run-target gives each target a scratch TMPDIR.
inline std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// Writes a scratch file of the run's own, replacing what it held.
inline void writeFile(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  require(fd >= 0, "a scratch file can be opened");
  require(::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()),
          "a scratch file is written");
  ::close(fd);
}

}  // namespace orvane::fuzz
