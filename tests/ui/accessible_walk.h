#pragma once

// What a screen reader finds wrong in a window: walks the accessible tree of every visible
// window and lists each object a person can focus or act on that has no name, and each pair
// of rows in one list that read the same (same name and description).

#include <QString>
#include <QStringList>

namespace orvane::test {

// One line per fault, each naming the object by its role and the names of its ancestors.
QStringList accessibleFaults();

}  // namespace orvane::test
