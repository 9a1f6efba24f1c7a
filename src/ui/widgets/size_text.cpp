/*
 * Tests for a missing size before reading it; zero counts as a real size.
 */
#include "ui/widgets/size_text.h"

#include "core/byte_text.h"
#include "ui/look/ui_texts.h"

namespace orvane {

std::string rowSizeText(std::optional<std::int64_t> size) {
  if (!size) return std::string(texts::measuring);
  if (*size < 0) return std::string(texts::incomplete);
  return byteText(*size);
}

}  // namespace orvane
