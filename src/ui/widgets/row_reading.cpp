/*
 * Collects a row's shown parts as text and joins those that say something.
 */
#include "ui/widgets/row_reading.h"

#include "cleanup/shown_text.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/size_text.h"
#include "ui/widgets/verdict_badge.h"

namespace orvane {

// Blank parts are dropped, so no separator stands alone: "a", " " and "b" give two parts with one
// separator. Kept parts are not trimmed.
QString rowReading(const QStringList& parts) {
  QStringList shown;
  for (const QString& part : parts)
    if (!part.trimmed().isEmpty()) shown << part;
  return shown.join(QStringLiteral(" \u00b7 "));
}

QString listedRowReading(const std::string& path, std::optional<std::int64_t> size, Verdict verdict,
                         const std::string& what) {
  return rowReading({displayedPath(path), shownText(rowSizeText(size)), verdictLook(verdict).word, shownText(what)});
}

}  // namespace orvane
