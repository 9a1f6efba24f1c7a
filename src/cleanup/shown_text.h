#pragma once

#include <QString>
#include <string_view>

namespace orvane {

// A sentence (UTF-8 bytes) as the views show it.
inline QString shownText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orvane
