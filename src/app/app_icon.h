#pragma once

// Orvane's own icon, drawn for this project: a drive on a blue tile with a free-space gauge.
// One list of shapes gives both the scalable SVG and the pixel sizes, so they always agree.

#include <QImage>
#include <QIcon>
#include <string>

namespace orvane::app {

QImage appIconImage(int size);
std::string appIconSvg();
QIcon appIcon();

}  // namespace orvane::app
