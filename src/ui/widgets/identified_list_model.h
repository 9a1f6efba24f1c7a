#pragma once

// A list model whose rows are items with an identity: when the same items come back in a new
// order, every persistent index (current row, selection) moves with its item.

#include <QAbstractListModel>
#include <functional>

namespace orvane {

class IdentifiedListModel : public QAbstractListModel {
 protected:
  using QAbstractListModel::QAbstractListModel;

  // `newRow` maps an old row to its item's new row; `apply` makes the new order current.
  void reorder(const std::function<int(int oldRow)>& newRow, const std::function<void()>& apply) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before) after << index(newRow(old.row()));
    apply();
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
};

}  // namespace orvane
