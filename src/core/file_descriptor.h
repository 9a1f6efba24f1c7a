#pragma once

#include <unistd.h>

#include <string_view>

#include "core/result.h"

namespace orvane {

// Closes a descriptor when the scope ends.
struct FileDescriptor {
  explicit FileDescriptor(int descriptor) : fd(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  const int fd;
};

// Writes all of `content`, retrying short and interrupted writes.
Status writeFully(int fd, std::string_view content);

}  // namespace orvane
