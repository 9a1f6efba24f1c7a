#include "core/fs_error.h"

#include <cerrno>
#include <cstring>

namespace orvane {

FsError FsError::fromErrno(int code) {
  // strerrordesc_np is thread-safe and independent of the locale, unlike strerror.
  const char* text = ::strerrordesc_np(code);
  std::string sentence = text ? text : "Unknown error " + std::to_string(code);
  sentence += '.';
  return FsError{code, std::move(sentence)};
}

bool FsError::isNoSuchFile() const { return code == ENOENT || code == ENOTDIR; }

}  // namespace orvane
