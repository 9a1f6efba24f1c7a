#pragma once

// The light and dark palettes of the Fusion style. Qt 6.4 cannot switch the system's colour
// scheme, so an explicit appearance is a palette set on the whole application.

#include <QPalette>

namespace orvane {

QPalette lightPalette();
QPalette darkPalette();

}  // namespace orvane
