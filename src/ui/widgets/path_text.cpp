/*
 * Path bytes go through shownPath and then shownText, for whole paths, last components and
 * sentences alike, so escaping is identical in each.
 */
#include "ui/widgets/path_text.h"

#include "cleanup/shown_text.h"
#include "core/paths.h"
#include "core/shown_path.h"

namespace orvane {

QString displayedPath(std::string_view path) { return shownText(shownPath(path)); }

QString displayedName(std::string_view path) { return displayedPath(lastComponent(path)); }

QString displayedReason(std::string_view sentence) { return shownText(shownPath(sentence)); }

}  // namespace orvane
