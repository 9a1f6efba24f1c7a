#pragma once

// What a screen reader says for a painted row besides its name: the parts the row shows (its
// path as shown, its size, its verdict, its explanation), in that order, joined by " · ".

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "core/records.h"

namespace orvane {

QString rowReading(const QStringList& parts);
// A row of a listing: the path as shown, the size as the row shows it, the verdict's word and
// what the path is.
QString listedRowReading(const std::string& path, std::optional<std::int64_t> size, Verdict verdict,
                         const std::string& what);

}  // namespace orvane
