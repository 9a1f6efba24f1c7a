#pragma once

#include <QIcon>
#include <QImage>
#include <cstdint>

namespace orvane {

// The tray's drive symbol, with the free space in whole gigabytes drawn into it where the
// figure fits (three digits, sizes from 22 pixels on). Drawn at every size panels ask for.
QIcon trayIcon(std::int64_t freeBytes);

// One size of it; `figure` is empty when none is drawn.
QImage trayIconImage(int size, const QString& figure);

// The figure for `freeBytes`: whole gigabytes when they fit in three digits, else nothing.
QString trayFigure(std::int64_t freeBytes);

}  // namespace orvane
