#pragma once

#include <string>

namespace orvane {

// A failed file-system operation: the error number and the sentence the user is shown.
struct FsError {
  int code = 0;
  std::string description;

  static FsError fromErrno(int code);

  // The item, or a folder on its way, does not exist.
  bool isNoSuchFile() const;
};

}  // namespace orvane
