#pragma once

// Painted rows a screen reader can read, tick and act on. Qt's own interface for a list view
// reads a row's name and description but not its painted check box: it reports no checked
// state, and its "Toggle" selects the row instead of ticking it. These rows report whether
// they can be ticked and are, and offer "Toggle" (what Space does), "Press" (what Return
// does) and "ShowMenu" (what the Menu key does) where the view gives them.

#include <QModelIndex>
#include <functional>

class QListView;

namespace orvane {

// What an assistive technology's actions on a row do; an empty one is not offered.
struct RowActions {
  std::function<void(const QModelIndex&)> toggle;    // ticks or unticks a row that can be ticked
  std::function<void(const QModelIndex&)> press;     // what Return does on the row
  std::function<void(const QModelIndex&)> showMenu;  // what the Menu key does on the row
};

// Gives `view`'s rows the interfaces above, once the view has its model. `idRole` holds each
// row's identity, so that a row keeps its interface (and a screen reader its place) when the
// rows are re-sorted; a row without one is known by its number.
void makeRowsAccessible(QListView& view, int idRole, RowActions actions);

}  // namespace orvane
