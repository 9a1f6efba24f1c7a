#pragma once

// The icon of each Quick Clean category and each build kind, so rows can be told apart at a
// glance: freedesktop icon names, most fitting first, and the window's own symbol when the
// desktop's theme has none of them.

#include <QIcon>
#include <QStringList>
#include <string_view>

namespace orvane {

// The names tried for a category or a system storage row (by its id) or a build kind (by its text); empty when the
// table has no row for it.
QStringList categoryIconNames(std::string_view categoryId);
QStringList buildKindIconNames(std::string_view kind);

// The first name the theme has, else the fallback the rows drew before.
QIcon categoryIcon(std::string_view categoryId, bool media);
QIcon buildKindIcon(std::string_view kind);

}  // namespace orvane
