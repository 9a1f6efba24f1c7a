#pragma once

// The Cache Directory Tagging convention: a program marks a folder as a cache it recreates by
// putting a file CACHEDIR.TAG inside that begins with a fixed signature.

#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kCacheTagName = "CACHEDIR.TAG";
inline constexpr std::string_view kCacheTagSignature = "Signature: 8a477f597d28d172789f06886806bc55";

// Whether the folder holds a regular file CACHEDIR.TAG beginning with the signature. Only the
// signature's length is read, through the folder itself: never through a link (the folder's
// own or the tag's), and never from a fifo or device.
bool tagsItselfAsCache(const std::string& folder);

}  // namespace orvane
