#pragma once

// Contrast as the web's accessibility guidelines reckon it (1 to 21), for pictures of the
// window: 3:1 is their bar for a control's edge, 4.5:1 for text.

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace orvane::test {

inline double luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

inline double contrast(const QColor& a, const QColor& b) {
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The strongest contrast against `background` along a box's edge, two pixels deep.
inline double edgeContrast(const QImage& image, const QRect& box, const QColor& background) {
  double best = 1;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const bool edge = x - box.left() < 2 || box.right() - x < 2 || y - box.top() < 2 || box.bottom() - y < 2;
      if (edge) best = std::max(best, contrast(image.pixelColor(x, y), background));
    }
  return best;
}

}  // namespace orvane::test
